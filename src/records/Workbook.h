/*
 * Declares TQnode, a reference item with four more streamed values, held in plain fields that
 * start at zero or empty.
 */
#pragma once
#include "Book.h"

namespace records {

class TQnode : public TRefItem {
  RTL_DECLARE_CLASS(TQnode)
 public:
  using TRefItem::TRefItem;
  // Days since 30 December 1899, the time as the fraction.
  double LastModified() const { return FLastModified; }
  void SetLastModified(double v) { FLastModified = v; }
  // Both counters are signed 32-bit and take any value, because the setters do no range check.
  qint32 UnderstandingLevel() const { return FUnderstandingLevel; }
  void SetUnderstandingLevel(qint32 v) { FUnderstandingLevel = v; }
  qint32 ViewsNumber() const { return FViewsNumber; }
  void SetViewsNumber(qint32 v) { FViewsNumber = v; }
  QString URL() const { return FURL; }
  void SetURL(const QString& v) { FURL = v; }

 private:
  double FLastModified = 0;
  qint32 FUnderstandingLevel = 0;
  qint32 FViewsNumber = 0;
  QString FURL;
};

}  // namespace records
