// The viewer: a window of its own that shows one member of an open archive
// (text, hex dump, picture, header summary, a container's parts or a sound's
// waveform; see TMemberDocument). It moves, zooms and closes like any window
// (Esc closes it too); H switches to and from the hex dump. In a container's
// list of parts Enter opens the part in a viewer of its own; on a picture of
// several (a model's skins, a sprite's frames, a wad's lumps) PgUp and PgDn
// step, L lists the parts, and P writes the picture shown as PNG; in the list
// Ins and Space mark parts and X extracts them, raw.
#pragma once

#include <memory>
#include <string>

#include "framework/view.h"
#include "framework/window.h"
#include "ui/memberdocument.h"

class TPakWindow;

// The member drawn in the window's interior, scrolled by keys and the wheel.
// A picture is drawn with upper half blocks at the size of the view: the upper
// pixel of each cell is its character's colour, the lower one its background.
class TMemberView : public TView {
 public:
  TMemberView(const TRect& bounds, std::unique_ptr<TMemberDocument> document);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;

  TMemberDocument& Document() { return *document_; }
  // To and from the hex dump (H, or the List menu's Hex dump).
  void ToggleHex();
  int TopLine = 0;
  int LeftColumn = 0;
  // In a list of parts: the part the cursor is on.
  int Selected = 0;

 private:
  void DrawPicture();
  void DrawWaveform();
  void ScrollTo(int line, int column);
  // Contents mode: the cursor to part n, the list scrolled to show it.
  void SelectPart(int part);
  bool HandleContentsKey(std::uint16_t key);
  bool HandlePictureKey(TEvent& event);
  // The frame follows what is shown.
  void Shown();

  std::unique_ptr<TMemberDocument> document_;
};

class TMemberViewerWindow : public TWindow {
 public:
  // The window on entry of the archive in archiveWindow, inside bounds; part
  // >= 0 shows that part of a container.
  TMemberViewerWindow(const TRect& bounds, TPakWindow& archiveWindow, const TPakEntry& entry,
                      int part = -1);

  ~TMemberViewerWindow() override;
  // Esc closes the viewer, as Alt-F3 does.
  void HandleEvent(TEvent& event) override;
  // Hex dump (cmHexDump) is enabled while a viewer is selected.
  void SetState(std::uint16_t state, bool enable) override;

  TPakWindow& ArchiveWindow() const { return archiveWindow_; }
  // The member as it was when the viewer opened.
  const TPakEntry& Entry() const { return entry_; }
  TMemberView& View() { return *view_; }
  // The frame's title follows the document: name and what is shown.
  void UpdateTitle();
  // Opens part n of the container shown in a viewer of its own (a member it
  // names, in that member's viewer); false when there is nothing to show.
  bool OpenPart(int part);
  // Writes the picture shown as PNG: the PNG command, which asks for the file.
  void WritePicture();
  // EXTRACT of the marked parts (else the one at the cursor) as raw files,
  // into a folder asked for: one command a part, echoed and journalled.
  void ExtractParts(int cursorPart);

 private:
  TPakWindow& archiveWindow_;
  TPakEntry entry_;
  TMemberView* view_;
};

// Opens the viewer on the entry of archiveWindow (on its part, when >= 0) and
// puts it on the desktop.
TMemberViewerWindow* OpenMemberViewer(TPakWindow& archiveWindow, const TPakEntry& entry,
                                      int part = -1);
// Closes every viewer of the archive window whose member is no longer in index
// under its name, at its place and of its length: deleted, renamed, replaced,
// or moved by COMPACT, it would read bytes that are not its own.
void CloseStaleMemberViewers(const TPakWindow& archiveWindow, const TPakIndex& index);
// Closes every viewer of the archive window (it is going: its archive with it).
void CloseMemberViewers(const TPakWindow& archiveWindow);
// The palette for palette pictures: gfx/palette.lmp, else pics/colormap.pcx,
// of the archive first and then of the other open archives.
std::optional<TFoundPalette> FindArchivePalette(TPakWindow& first);
