/*
 * Joins lines with line breaks up to kMaxLines, yet keeps counting past it, so Text can report how
 * many were left out.
 */
#include "LogLines.h"

namespace app {

void TLogLines::Add(const QString& line) {
  if (FCount++ >= kMaxLines) return;
  if (FCount > 1) FText += u'\n';
  FText += line;
}

QString TLogLines::Text() const {
  if (FCount <= kMaxLines) return FText;
  return FText + QStringLiteral("\n…ほか %L1 行（ログには最初の %L2 行だけを表示します）")
                     .arg(FCount - kMaxLines)
                     .arg(kMaxLines);
}

}  // namespace app
