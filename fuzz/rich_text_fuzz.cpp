// Rich-text labels over arbitrary text: the spans hold the text's characters in order with
// only the tags taken out (so a subsequence of it), none is empty, and every size lies within
// the documented range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/resources.h"
#include "engine/ui/rich_text.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::Resources::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  for (const Engine::TextSpan& span : Engine::RichText::Parse(text)) {
    if (span.Text.empty()) std::abort();
    for (const char c : span.Text) {
      while (at < text.size() && text[at] != c) ++at;
      if (at == text.size()) std::abort();  // a character the text does not hold there
      ++at;
    }
    if (span.Size && !(*span.Size >= Engine::RichText::MinSize && *span.Size <= Engine::RichText::MaxSize)) {
      std::abort();
    }
  }
  return 0;
}
