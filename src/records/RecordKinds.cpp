/*
 * Builds the run-time class descriptions of the record kinds declared in RecordKinds.h. Each
 * StaticClassInfo returns a description created once, on its first call, that holds the stream
 * name, the parent class's description, a factory and the published properties the stream reader
 * and writer reach by name. TStyleSetItem keeps its flags and texts in arrays rather than separate
 * members, so two local helpers build its property entries by capturing the array index.
 */
#include "RecordKinds.h"

namespace records {

using rtl::BooleanProp;
using rtl::StringProp;

const rtl::ClassInfo& TCategoryItem::StaticClassInfo() {
  // An empty property list: the class publishes no properties of its own.
  static const rtl::ClassInfo info{QStringLiteral("TCategoryItem"), &TDataItem::StaticClassInfo(),
                                   &rtl::CreateComponent<TCategoryItem>, {}};
  return info;
}

const rtl::ClassInfo& TListStyleItem::StaticClassInfo() {
  using C = TListStyleItem;
  static const rtl::ClassInfo info{
      QStringLiteral("TListStyleItem"),
      &TDataItem::StaticClassInfo(),
      &rtl::CreateComponent<C>,
      {BooleanProp<C>("Return", &C::Return, &C::SetReturn),
       BooleanProp<C>("Author", &C::Author, &C::SetAuthor),
       StringProp<C>("MaeWord", &C::MaeWord, &C::SetMaeWord),
       StringProp<C>("AtoWord", &C::AtoWord, &C::SetAtoWord),
       StringProp<C>("ChrStyle", &C::ChrStyle, &C::SetChrStyle)}};
  return info;
}

namespace {
// Publishes one flag as an enumeration whose ordinal 0 reads False and 1 reads True. On setting,
// any nonzero ordinal counts as true, so 2 also sets the flag. The cast holds only for
// TStyleSetItem objects, the one class these entries are built for.
rtl::PropInfo StyleFlag(const char* name, TStyleSetItem::Flag flag) {
  rtl::PropInfo p;
  p.name = name;
  p.kind = rtl::PropKind::Enumeration;
  p.enumNames = {QStringLiteral("False"), QStringLiteral("True")};
  p.getOrd = [flag](const rtl::TPersistent& o) -> qint64 {
    return static_cast<const TStyleSetItem&>(o).FlagValue(flag) ? 1 : 0;
  };
  p.setOrd = [flag](rtl::TPersistent& o, qint64 v) {
    static_cast<TStyleSetItem&>(o).SetFlagValue(flag, v != 0);
  };
  return p;
}

// Publishes one entry of the text array under the given name, reading and writing it through
// TextValue and SetTextValue at the captured index.
rtl::PropInfo StyleText(const char* name, TStyleSetItem::Text text) {
  rtl::PropInfo p;
  p.name = name;
  p.kind = rtl::PropKind::String;
  p.getStr = [text](const rtl::TPersistent& o) {
    return static_cast<const TStyleSetItem&>(o).TextValue(text);
  };
  p.setStr = [text](rtl::TPersistent& o, const QString& v) {
    static_cast<TStyleSetItem&>(o).SetTextValue(text, v);
  };
  return p;
}
}  // namespace

const rtl::ClassInfo& TStyleSetItem::StaticClassInfo() {
  using C = TStyleSetItem;
  static const rtl::ClassInfo info{
      QStringLiteral("TStyleSetItem"),
      &TDataItem::StaticClassInfo(),
      &rtl::CreateComponent<C>,
      {StyleFlag("Numbering", C::Numbering), StyleFlag("PageRange", C::PageRange),
       StyleFlag("Sort", C::Sort), StyleFlag("PSortAsc", C::PSortAsc),
       StyleFlag("SSortAsc", C::SSortAsc), StyleFlag("BoIt", C::BoIt),
       StyleText("PSortField", C::PSortField), StyleText("SSortField", C::SSortField),
       StyleText("FrontNumber", C::FrontNumber), StyleText("RearNumber", C::RearNumber)}};
  return info;
}

const rtl::ClassInfo& TListStyle::StaticClassInfo() {
  using C = TListStyle;
  static const rtl::ClassInfo info{
      QStringLiteral("TListStyle"),
      &TVessel::StaticClassInfo(),
      &rtl::CreateComponent<C>,
      {StringProp<C>("Caption", &C::Caption, &C::SetCaption),
       BooleanProp<C>("AndComma", &C::AndComma, &C::SetAndComma),
       BooleanProp<C>("NoAnd", &C::NoAnd, &C::SetNoAnd),
       rtl::EnumProp<C, TAuthorStyle>(
           "AuthorStyle",
           {"auStand", "auOnlyFirst", "auSecExchan", "auFMFirst", "auNonTreat", "auNonTreatPoint",
            "auNonPeriodSirFir", "auOnlySecond", "auOnlyThird"},
           &C::AuthorStyle, &C::SetAuthorStyle),
       StringProp<C>("EtAl", &C::EtAl, &C::SetEtAl),
       StringProp<C>("EdSingle", &C::EdSingle, &C::SetEdSingle),
       StringProp<C>("EdPlural", &C::EdPlural, &C::SetEdPlural)}};
  return info;
}

const rtl::ClassInfo& TRefFile::StaticClassInfo() {
  // Derives straight from TComponent rather than from a record class, and publishes only the last
  // status text.
  static const rtl::ClassInfo info{
      QStringLiteral("TRefFile"),
      &rtl::TComponent::StaticClassInfo(),
      &rtl::CreateComponent<TRefFile>,
      {StringProp<TRefFile>("LastStatus", &TRefFile::LastStatus, &TRefFile::SetLastStatus)}};
  return info;
}

}  // namespace records
