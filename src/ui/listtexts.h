// The texts of the archive list's marks, filter, sort and folder view, of the
// viewer, and of the key help, in one table beside the program's main one.
#pragma once

#include <string_view>

enum TListText : int {
  ltListMenu,
  ltViewItem,
  ltMarkItem,
  ltMarkPatternItem,
  ltClearMarksItem,
  ltFilterItem,
  ltSortNameItem,
  ltSortSizeItem,
  ltSortPositionItem,
  ltSortDiskItem,
  ltFolderViewItem,
  ltHexDumpItem,
  ltKeysItem,
  ltMarkPatternTitle,
  ltPatternLabel,
  ltFilterTitle,
  ltFilterLabel,
  ltMarkedStatus,
  ltFilterStatus,
  ltFolderStatus,
  ltSortedBySize,
  ltSortedByPosition,
  ltSortedByDisk,
  ltKeysTitle,
  ltListKeys,
  ltViewerKeys,
  ltDesktopKeys,
  ltMarkedFolderTitle,
  ltMarkedFolderLabel,
  ltConfirmDeleteMarked,
  ltConfirmDeleteFolder,
  ltFolderFolderTitle,
  ltNothingMatches,
  ltStackKeys,
  ltStackUnpackTitle,
  ltExtractPartsTitle,
  ltTextCount
};

std::string_view ListText(TListText id);
