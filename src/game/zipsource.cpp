/*
 * Lists and reads the entries of a zip through libzip as a TStackSource. Both open functions turn
 * away input shorter than an end record, open the archive read-only with consistency checks and
 * pass it to Opened, which wraps it in a TZipSource and has Take fill files_. Read later finds an
 * entry by the Locator that Take stored and hands its bytes to the sink block by block.
 */
#include "game/zipsource.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr std::size_t blockSize = 65024;
// The end of central directory record, which every zip ends with; libzip
// would take a file of no bytes as an archive of no entries.
constexpr std::size_t endRecordSize = 22;

struct TZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

class TZipSource final : public TStackSource {
 public:
  TZipSource(zip_t* archive, const std::string& path)
      : TStackSource(TSourceKind::Pk3, path), archive_(archive) {}

  // False, with error set, for a directory libzip cannot describe.
  bool Take(std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count < 0) {
      error = zip_strerror(archive_.get());
      return false;
    }
    files_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      // The raw flag gives names as the bytes stored in the archive, unconverted. An entry lacking
      // a name or a size fails the whole listing.
      if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) !=
              0 ||
          (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE)) {
        error = zip_strerror(archive_.get());
        return false;
      }
      std::string name = stat.name;
      // Skipped folders still count in i, so a Locator is the archive's own index and can differ
      // from the place in files_.
      if (name.empty() || name.back() == '/') continue;
      if (stat.size > static_cast<zip_uint64_t>(INT64_MAX)) {
        error = "entry too large";
        return false;
      }
      files_.push_back(
          {std::move(name), static_cast<std::int64_t>(stat.size), static_cast<std::uint64_t>(i)});
    }
    return true;
  }

  bool Read(const TSourceFile& file, const TByteSink& sink, std::string& error) const override {
    error.clear();
    std::unique_ptr<zip_file_t, TZipFileCloser> entry(
        zip_fopen_index(archive_.get(), file.Locator, 0));
    if (!entry) {
      error = zip_strerror(archive_.get());
      return false;
    }
    // At least one byte, so that an entry stated as empty is still read and any data in it
    // noticed. A Size of 100 gives a block of 100, and 100000 gives 65024.
    std::vector<char> block(static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(file.Size, 1), blockSize)));
    std::int64_t total = 0;
    // Runs on to a read of 0 even once Size bytes have come, since libzip compares the CRC at the
    // end of the data.
    for (;;) {
      const zip_int64_t got = zip_fread(entry.get(), block.data(), block.size());
      if (got < 0) {
        error = zip_file_strerror(entry.get());
        return false;
      }
      if (got == 0) break;
      total += got;
      // Tested before the sink is called, so the sink never gets more than Size bytes. When the
      // sink itself returns false, error stays empty.
      if (total > file.Size) break;
      if (!sink(std::span<const char>(block.data(), static_cast<std::size_t>(got)))) return false;
    }
    if (total != file.Size) {
      error = "entry not of its stated size";
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<zip_t, TZipCloser> archive_;
};

// The source owns the archive from its construction, so a failed Take discards it too.
std::unique_ptr<TStackSource> Opened(zip_t* archive, const std::string& path, std::string& error) {
  auto source = std::make_unique<TZipSource>(archive, path);
  if (!source->Take(error)) return nullptr;
  return source;
}

}  // namespace

std::unique_ptr<TStackSource> OpenZipSource(const std::string& file, const std::string& path,
                                            std::string& error) {
  std::error_code failed;
  // On failure file_size returns the largest value, so a file that cannot be examined goes on to
  // zip_open, which supplies the error.
  if (std::filesystem::file_size(file, failed) < endRecordSize && !failed) {
    error = ZipErrorText(ZIP_ER_NOZIP);
    return nullptr;
  }
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    error = ZipErrorText(code);
    return nullptr;
  }
  return Opened(archive, path, error);
}

std::unique_ptr<TStackSource> OpenZipBytes(std::span<const char> bytes, const std::string& path,
                                           std::string& error) {
  if (bytes.size() < endRecordSize) {
    error = ZipErrorText(ZIP_ER_NOZIP);
    return nullptr;
  }
  zip_error_t failure;
  zip_error_init(&failure);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &failure);
  if (source == nullptr) {
    error = zip_error_strerror(&failure);
    zip_error_fini(&failure);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &failure);
  // Only a successful open takes over the source; after a failure it is still ours to free.
  if (archive == nullptr) {
    error = zip_error_strerror(&failure);
    zip_error_fini(&failure);
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&failure);
  return Opened(archive, path, error);
}
