/*
 * Keeps a process-wide list of top-level components and defines how a data module's design values
 * and events are read and written. Each TDataModule adds itself on construction and removes itself
 * in its destructor, so NameInUse sees only modules that still exist. Its saved size, offsets and
 * pixels per inch pass through the filer unchanged. Its events accept only nil when read and are
 * never written.
 */
#include "datamodule.h"

#include <algorithm>

#include "errors.h"
#include "filer.h"

namespace rtl {

namespace {
// A function-local static, so the list exists before the first module registers, whatever the
// order of static initialisation.
std::vector<TComponent*>& TopLevel() {
  static std::vector<TComponent*> list;
  return list;
}
}  // namespace

void TopLevelComponents::Add(TComponent* component) { TopLevel().push_back(component); }

void TopLevelComponents::Remove(TComponent* component) {
  auto& list = TopLevel();
  // Erases every entry of that pointer; a component that was never added changes nothing.
  list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

const std::vector<TComponent*>& TopLevelComponents::All() { return TopLevel(); }

bool TopLevelComponents::NameInUse(const QString& name) {
  return std::any_of(TopLevel().begin(), TopLevel().end(), [&](TComponent* c) {
    return c->Name().compare(name, Qt::CaseInsensitive) == 0;
  });
}

const ClassInfo& TDataModule::StaticClassInfo() {
  static const ClassInfo info{QStringLiteral("TDataModule"), &TComponent::StaticClassInfo(),
                              &CreateComponent<TDataModule>, {}};
  return info;
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) { TopLevelComponents::Add(this); }

TDataModule::~TDataModule() { TopLevelComponents::Remove(this); }

void TDataModule::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  auto intProp = [&filer](const char* name, qint32& field, bool hasData) {
    filer.DefineProperty(
        name, [&field](TReader& r) { field = r.ReadInteger(); },
        [&field](TWriter& w) { w.WriteInteger(field); }, hasData);
  };
  intProp("Height", FHeight, true);
  // Offsets are written only when nonzero, and PixelsPerInch only when it is not 96; height and
  // width are always written.
  intProp("HorizontalOffset", FHorizontalOffset, FHorizontalOffset != 0);
  intProp("VerticalOffset", FVerticalOffset, FVerticalOffset != 0);
  intProp("Width", FWidth, true);
  intProp("PixelsPerInch", FPixelsPerInch, FPixelsPerInch != 96);
  // OldCreateOrder is read and discarded, and never written.
  filer.DefineProperty(
      "OldCreateOrder", [](TReader& r) { r.ReadIdent(); }, [](TWriter&) {}, false);
  // The container's events: a container has no handlers, so "no handler" (nil)
  // is taken as it is and a handler's name is refused, as the reader may.
  for (const char* event : {"OnCreate", "OnDestroy"})
    filer.DefineProperty(
        event,
        [](TReader& r) {
          if (r.ReadIdent() != QLatin1String("nil"))
            throw EReadError(QString::fromUtf8(msg::InvalidPropertyValue));
        },
        [](TWriter&) {}, false);
}

void TDataModule::GetChildren(const GetChildProc& proc, TComponent* root) {
  TComponent::GetChildren(proc, root);
  // Only when this module is the root being written are its parentless components passed on as
  // children.
  if (root != this) return;
  for (TComponent* component : Components())
    if (!component->HasParent()) proc(component);
}

const ClassInfo& TImageList::StaticClassInfo() {
  static const ClassInfo info{QStringLiteral("TImageList"), &TComponent::StaticClassInfo(),
                              &CreateComponent<TImageList>, {}};
  return info;
}

}  // namespace rtl
