// Any bytes as an expression's source; when it compiles, the same bytes typed into it, with and
// without the forced literals typed by the automaton.
#include <cstdint>

#include "editors/kxRegExpr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TBytesStream source(TBytes(AData, AData + ASize));
  TkxRegExpr expr;
  int symbols = 0;
  expr.SetOnSymbolUpdate([&](Char) { ++symbols; });
  expr.SetOnSymbolDelete([&] { --symbols; });
  expr.SetUpdateOn(ASize > 0 && (AData[0] & 1));
  expr.SetCaseInsensitive(ASize > 0 && (AData[0] & 2));
  try {
    expr.Compile(&source);
  } catch (const EkxRegExprError& E) {
    for (int i = 0; i < E.GetErrors()->GetCount(); ++i) E.GetErrors()->GetItem(i)->FullMessage();
    return 0;
  }
  String text = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  for (Char c : text) {
    Char token = c;
    expr.Next(token);
    expr.IsFinal();
  }
  while (expr.Prev()) {
  }
  String accepted;
  expr.NextEx(text, accepted);
  expr.Print();
  return 0;
}
