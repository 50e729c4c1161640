/*
 * Encodes archives byte by byte for tests, and checks archives by opening them through TPakFile.
 * Int32Bytes feeds HeaderBytes and EntryBytes; BuildArchive and LayOut join their output with the
 * data while a running offset supplies the positions. ArchiveProblem goes the other way,
 * extracting members from one TMemoryStream into another and comparing bytes. Data, position and
 * failure limits persist in a stream between calls, so a test can set a limit just before the step
 * meant to fail.
 */
#include "pak/pak_fixtures.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

#include "pak/pakfile.h"

TempDir::TempDir() {
  // mkdtemp replaces the X characters in place, so the pattern has to be a writable string and
  // afterwards holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "pakengine-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempDir::~TempDir() {
  // The overload taking an error code reports a failure without throwing, which matters in a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::int64_t AllocatedBytes(const std::string& path) {
  struct stat info {};
  // st_blocks counts units of 512 bytes, so 8 means 4096 bytes.
  return ::stat(path.c_str(), &info) == 0 ? std::int64_t{info.st_blocks} * 512 : -1;
}

std::string Int32Bytes(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string out;
  // Lowest byte first on any host: 300 gives 2C 01 00 00 and -5 gives FB FF FF FF.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

std::string HeaderBytes(const char* magic, std::int32_t dirOffset, std::int32_t dirLength) {
  return std::string(magic, 4) + Int32Bytes(dirOffset) + Int32Bytes(dirLength);
}

std::string EntryBytes(const std::string& name, std::int32_t position, std::int32_t length) {
  // A name of pakNameSize bytes or more fills the field and leaves no NUL at its end.
  std::string field = name.substr(0, pakNameSize);
  field.resize(pakNameSize, '\0');
  return field + Int32Bytes(position) + Int32Bytes(length);
}

std::string BuildArchive(const std::vector<TMember>& members) {
  std::string data;
  std::string directory;
  std::int32_t position = static_cast<std::int32_t>(pakHeaderSize);
  for (const TMember& member : members) {
    data += member.data;
    directory += EntryBytes(member.name, position, static_cast<std::int32_t>(member.data.size()));
    position += static_cast<std::int32_t>(member.data.size());
  }
  return HeaderBytes("PACK", position, static_cast<std::int32_t>(directory.size())) + data +
         directory;
}

TPiece Gap(std::size_t length) { return {"", std::string(length, '~')}; }

std::string LayOut(const std::vector<TPiece>& pieces, bool directoryFirst) {
  std::int32_t count = 0;
  for (const TPiece& piece : pieces) count += piece.name.empty() ? 0 : 1;
  const std::int32_t dirLength = count * 64;
  // Members start behind a directory that comes first, so its length has to be known before any
  // position is: two members give 12 + 128 = 140.
  std::int32_t position = directoryFirst ? 12 + dirLength : 12;
  std::string body, directory;
  for (const TPiece& piece : pieces) {
    if (!piece.name.empty())
      directory += EntryBytes(piece.name, position, static_cast<std::int32_t>(piece.data.size()));
    body += piece.data;
    position += static_cast<std::int32_t>(piece.data.size());
  }
  if (directoryFirst) return HeaderBytes("PACK", 12, dirLength) + directory + body;
  return HeaderBytes("PACK", position, dirLength) + body + directory;
}

TMembers MembersOf(const std::vector<TPiece>& pieces) {
  TMembers members;
  for (const TPiece& piece : pieces)
    if (!piece.name.empty()) members[piece.name] = piece.data;
  return members;
}

std::string ArchiveProblem(const std::string& bytes, const TMembers& members) {
  TPakError error = pakOk;
  auto pak = TPakFile::Init(std::make_unique<TMemoryStream>(bytes), &error);
  if (!pak) return "does not open: " + std::string(PakErrorText(error));
  // With equal counts and each expected name found below, no extra or repeated entry goes
  // unnoticed.
  if (pak->Index().Count() != static_cast<int>(members.size()))
    return "holds " + std::to_string(pak->Index().Count()) + " members";
  for (const auto& [name, data] : members) {
    TMemoryStream out;
    if (pak->Extract(DosToPakName(name), out) != pakOk || out.data != data)
      return name + " differs";
  }
  return {};
}

std::string NameText(const TPakName& name) { return PakToDosName(name); }

std::int64_t TMemoryStream::GetSize() {
  if (Status != stOk) return -1;
  // The counter rises after the comparison, so 0 fails the first check and the default of -1
  // matches none.
  if (sizeChecks++ == failingSizeCheck) {
    Error(stError, EIO);
    return -1;
  }
  return static_cast<std::int64_t>(data.size());
}

void TMemoryStream::Read(void* buffer, std::uint32_t count) {
  reads.push_back(count);
  auto* bytes = static_cast<char*>(buffer);
  std::memset(bytes, 0, count);
  if (Status != stOk) return;
  const std::int64_t available =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(data.size()) - pos, 0, readableBytes);
  // With 10 bytes of data, position 8 and a count of 4, two bytes are copied, two stay zero and
  // the read counts as failed.
  const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(available, count));
  std::memcpy(bytes, data.data() + pos, n);
  pos += n;
  readableBytes -= n;
  if (n < count) Error(stReadError, 0);
}

void TMemoryStream::Write(const void* buffer, std::uint32_t count) {
  writes.push_back(count);
  if (Status != stOk) return;
  const auto end = static_cast<std::size_t>(pos) + count;
  // A write that does not fit is refused whole: data and position stay as they were, though its
  // count is already in writes.
  if (end > capacity) {
    Error(stWriteError, ENOSPC);
    return;
  }
  if (data.size() < end) data.resize(end, '\0');
  std::memcpy(data.data() + pos, buffer, count);
  pos = static_cast<std::int64_t>(end);
}

std::int64_t CompactedEnd(const std::string& bytes) {
  const TPakHeader header = DecodeHeader(reinterpret_cast<const unsigned char*>(bytes.data()));
  std::vector<TPakEntry> entries;
  for (std::int64_t at = header.DirOffset; at < std::int64_t{header.DirOffset} + header.DirLength;
       at += 64)
    entries.push_back(DecodeEntry(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
  // The directory may list members in any order, so they are walked by position, each checked
  // against the end of the one before.
  std::sort(entries.begin(), entries.end(),
            [](const TPakEntry& a, const TPakEntry& b) { return a.Position < b.Position; });
  std::int64_t end = 12;
  for (const TPakEntry& entry : entries) {
    // A member without bytes takes no space and may point anywhere.
    if (entry.Length == 0) continue;
    if (entry.Position != end && entry.Position != MemberPlaceFrom(end, entry.Length)) return -1;
    // The gap in front of an aligned member holds zeros.
    if (bytes.substr(end, entry.Position - end) != std::string(entry.Position - end, '\0'))
      return -1;
    end = std::int64_t{entry.Position} + entry.Length;
  }
  return end;
}
