/*
 * Declares plain holders for these kinds: each class keeps its values in fields with paired
 * getters and setters, and its StaticClassInfo in RecordKinds.cpp publishes them under stream
 * names. TStyleSetItem keeps its flags and texts in arrays indexed by two enums. TListStyle
 * derives from TVessel, so it numbers and names the items added to it, while TRefFile stands apart
 * as a plain component.
 */
#pragma once
// Record kinds that files may hold although the system never creates them.
#include "Book.h"

namespace records {

class TCategoryItem : public TDataItem {
  RTL_DECLARE_CLASS(TCategoryItem)
 public:
  using TDataItem::TDataItem;
};

class TListStyleItem : public TDataItem {
  RTL_DECLARE_CLASS(TListStyleItem)
 public:
  using TDataItem::TDataItem;
  bool Return() const { return FReturn; }
  void SetReturn(bool v) { FReturn = v; }
  bool Author() const { return FAuthor; }
  void SetAuthor(bool v) { FAuthor = v; }
  QString MaeWord() const { return FMaeWord; }
  void SetMaeWord(const QString& v) { FMaeWord = v; }
  QString AtoWord() const { return FAtoWord; }
  void SetAtoWord(const QString& v) { FAtoWord = v; }
  QString ChrStyle() const { return FChrStyle; }
  void SetChrStyle(const QString& v) { FChrStyle = v; }

 private:
  bool FReturn = false;
  bool FAuthor = false;
  QString FMaeWord, FAtoWord, FChrStyle;
};

class TStyleSetItem : public TDataItem {
  RTL_DECLARE_CLASS(TStyleSetItem)
 public:
  using TDataItem::TDataItem;
  // FlagCount and TextCount are array sizes, not values: f and t must lie below them, because the
  // arrays are indexed without a check.
  enum Flag { Numbering, PageRange, Sort, PSortAsc, SSortAsc, BoIt, FlagCount };
  enum Text { PSortField, SSortField, FrontNumber, RearNumber, TextCount };
  bool FlagValue(Flag f) const { return FFlags[f]; }
  void SetFlagValue(Flag f, bool v) { FFlags[f] = v; }
  QString TextValue(Text t) const { return FTexts[t]; }
  void SetTextValue(Text t, const QString& v) { FTexts[t] = v; }

 private:
  // Value-initialised, so every flag starts false until a stream sets it.
  bool FFlags[FlagCount] = {};
  QString FTexts[TextCount];
};

// The order of the enumerators matches the value names published for AuthorStyle in
// RecordKinds.cpp.
enum class TAuthorStyle {
  auStand,
  auOnlyFirst,
  auSecExchan,
  auFMFirst,
  auNonTreat,
  auNonTreatPoint,
  auNonPeriodSirFir,
  auOnlySecond,
  auOnlyThird
};

class TListStyle : public TVessel {
  RTL_DECLARE_CLASS(TListStyle)
 public:
  using TVessel::TVessel;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v) { FCaption = v; }
  bool AndComma() const { return FAndComma; }
  void SetAndComma(bool v) { FAndComma = v; }
  bool NoAnd() const { return FNoAnd; }
  void SetNoAnd(bool v) { FNoAnd = v; }
  TAuthorStyle AuthorStyle() const { return FAuthorStyle; }
  void SetAuthorStyle(TAuthorStyle v) { FAuthorStyle = v; }
  QString EtAl() const { return FEtAl; }
  void SetEtAl(const QString& v) { FEtAl = v; }
  QString EdSingle() const { return FEdSingle; }
  void SetEdSingle(const QString& v) { FEdSingle = v; }
  QString EdPlural() const { return FEdPlural; }
  void SetEdPlural(const QString& v) { FEdPlural = v; }

 private:
  QString FCaption;
  bool FAndComma = false;
  bool FNoAnd = false;
  // A fresh list style uses auStand until a stream sets another.
  TAuthorStyle FAuthorStyle = TAuthorStyle::auStand;
  QString FEtAl, FEdSingle, FEdPlural;
};

class TRefFile : public rtl::TComponent {
  RTL_DECLARE_CLASS(TRefFile)
 public:
  using rtl::TComponent::TComponent;
  QString LastStatus() const { return FLastStatus; }
  void SetLastStatus(const QString& v) { FLastStatus = v; }

 private:
  QString FLastStatus;
};

}  // namespace records
