// TStaticText shows a text wrapped at the last blank that fits; character 3 centres
// a line and character 13 starts a new one. TParamText formats its text from a
// format and a parameter record with FormatStr.
#pragma once

#include <string>
#include <vector>

#include "framework/view.h"
#include "runtime/formatstr.h"

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string_view text);
  void Draw() override;
  const TPalette* GetPalette() const override;
  virtual std::string GetText() const;

  std::string Text;
};

class TParamText : public TStaticText {
 public:
  TParamText(const TRect& bounds, std::string_view format, int paramCount);
  std::string GetText() const override;
  // The record is paramCount TFormatArg values; they are copied, so the caller's
  // record need not outlive the call. The text is redrawn at once.
  std::uint32_t DataSize() override;
  void SetData(const void* record) override;
  void SetParams(std::vector<TFormatArg> params);

  int ParamCount;
  std::vector<TFormatArg> Params;
};
