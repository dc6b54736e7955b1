/*
 * Builds the class tables for the check-string node and its root: each names the class, points at
 * its base class's table, gives a factory and lists the published properties with their getters
 * and setters.
 */
#include "ChkStr.h"

namespace records {

const rtl::ClassInfo& TCheckStringItem::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TCheckStringItem"),
      &TKSNode::StaticClassInfo(),
      &rtl::CreateComponent<TCheckStringItem>,
      {rtl::StringProp<TCheckStringItem>("Caption", &TCheckStringItem::Caption,
                                         &TCheckStringItem::SetCaption),
       rtl::BooleanProp<TCheckStringItem>("Checked", &TCheckStringItem::Checked,
                                          &TCheckStringItem::SetChecked)}};
  return info;
}

const rtl::ClassInfo& TCheckStrings::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TCheckStrings"),
      &TKSRoot::StaticClassInfo(),
      &rtl::CreateComponent<TCheckStrings>,
      {rtl::ObjectProp<TKSCustomRoot, TKSNode>("Items", &TKSCustomRoot::Items, nullptr)}};
  return info;
}

}  // namespace records
