// TFileDialog: chooses a file name. A name line with a history drop-down, a sorted
// list of the matching files with the subdirectories and "..", an information line,
// OK and Cancel. It never changes the process's working directory.
//
// What is typed (or chosen from the list) is resolved against the directory shown:
// a wildcard filters the list, a directory is entered, anything else is the file.
// A typed name without an extension gets the wildcard's. The record receives the
// full path, or the path from the working directory when only that fits in its 79
// characters; a name that fits neither way is refused, never cut. An accepted name
// goes to the front of its history list; Cancel, Esc and the close icon change
// neither the record nor the history.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/dialog.h"

constexpr std::uint16_t fdOKButton = 0x0001;
constexpr std::uint16_t fdOpenButton = 0x0002;
constexpr std::uint16_t fdReplaceButton = 0x0004;
constexpr std::uint16_t fdClearButton = 0x0008;
constexpr std::uint16_t fdHelpButton = 0x0010;
constexpr std::uint16_t fdNoLoadDir = 0x0100;
// The dialog chooses a folder: the list shows only folders; OK takes the folder
// typed, or the one shown when the name line holds the wildcard, "." or nothing;
// a name ending in '/' (a highlighted folder) is gone into, as in the list.
constexpr std::uint16_t fdChooseFolder = 0x0200;

// The commands of the Open, Replace and Clear buttons; Open and Replace end the
// dialog with their command once a file name has been accepted, as OK does with cmOK.
constexpr std::uint16_t cmFileOpen = 1001;
constexpr std::uint16_t cmFileReplace = 1002;
constexpr std::uint16_t cmFileClear = 1003;

// The record a file dialog exchanges (ExecuteDialog): a length byte and up to 79 characters.
constexpr int maxFileNameLength = 79;
struct TFileNameRec {
  std::uint8_t Length = 0;
  char Text[maxFileNameLength] = {};
  std::string Get() const { return std::string(Text, Length); }
  void Set(std::string_view s);
};

class TFileDialog : public TDialog {
 public:
  TFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputName,
              std::uint16_t options, std::uint8_t historyId);
  ~TFileDialog() override;
  std::uint32_t DataSize() override;    // sizeof(TFileNameRec)
  void GetData(void* record) override;  // the full path of the chosen file
  void SetData(const void* record) override;
  bool Valid(std::uint16_t command) override;
  void HandleEvent(TEvent& event) override;

  // The directory the dialog shows (absolute, ending in '/').
  std::string Directory() const;

 private:
  struct Impl;
  Impl* impl_;
};

// The history lists the framework keeps, one per id, newest first.
void HistoryAdd(std::uint8_t id, std::string_view entry);
int HistoryCount(std::uint8_t id);
std::string HistoryStr(std::uint8_t id, int index);
void ClearHistory();
