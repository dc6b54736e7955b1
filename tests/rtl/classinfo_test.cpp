/*
 * Tests the class registry and the property tables it serves. Two probe components each describe
 * their class with a name, the base class's description, a factory and a list of properties. The
 * tests check that registering a class also registers its bases, that lookups of classes and
 * properties ignore letter case, and that the factory builds the named class under the given
 * owner. They also check that the full property list puts the base's properties first, and that a
 * redeclared property keeps the base's place but takes the derived declaration.
 */
#include "rtl/classinfo.h"

#include <gtest/gtest.h>

#include "qt_print.h"
#include "rtl/component.h"

namespace {

using rtl::ClassInfo;

// Its Alpha and Beta accessors are bound by member pointer into the property table below, so the
// table can read and write a probe through them.
class TBaseProbe : public rtl::TComponent {
  RTL_DECLARE_CLASS(TBaseProbe)
 public:
  using TComponent::TComponent;
  qint32 Alpha() const { return FAlpha; }
  void SetAlpha(qint32 v) { FAlpha = v; }
  QString Beta() const { return FBeta; }
  void SetBeta(const QString& v) { FBeta = v; }

 private:
  // Starts at 0, the same value the Alpha property declares as its default.
  qint32 FAlpha = 0;
  QString FBeta;
};

// Gamma always reads 7 and its setter drops the value; that is enough for it to serve as a
// property.
class TDerivedProbe : public TBaseProbe {
  RTL_DECLARE_CLASS(TDerivedProbe)
 public:
  using TBaseProbe::TBaseProbe;
  qint32 Gamma() const { return 7; }
  void SetGamma(qint32) {}
};

const ClassInfo& TBaseProbe::StaticClassInfo() {
  // The function-local static gives one description at one address on every call; the tests
  // compare these addresses with what FindClass returns.
  static const ClassInfo info{
      "TBaseProbe",
      &TComponent::StaticClassInfo(),
      &rtl::CreateComponent<TBaseProbe>,
      {rtl::IntegerProp<TBaseProbe>("Alpha", &TBaseProbe::Alpha, &TBaseProbe::SetAlpha, 0),
       rtl::StringProp<TBaseProbe>("Beta", &TBaseProbe::Beta, &TBaseProbe::SetBeta)}};
  return info;
}

// Redeclares "Beta" (as read-only) in other letter case, between its own properties.
const ClassInfo& TDerivedProbe::StaticClassInfo() {
  // Delta reuses the Gamma getter with no setter, so two properties can share one accessor.
  static const ClassInfo info{
      "TDerivedProbe",
      &TBaseProbe::StaticClassInfo(),
      &rtl::CreateComponent<TDerivedProbe>,
      {rtl::IntegerProp<TDerivedProbe>("Gamma", &TDerivedProbe::Gamma, &TDerivedProbe::SetGamma),
       rtl::StringProp<TDerivedProbe>("BETA", &TDerivedProbe::Beta, nullptr),
       rtl::IntegerProp<TDerivedProbe>("Delta", &TDerivedProbe::Gamma, nullptr)}};
  return info;
}

// Collects property names in AllProps order, which starts with the properties of the furthest
// base.
QList<QByteArray> PropNames(const ClassInfo& info) {
  QList<QByteArray> names;
  for (const rtl::PropInfo* p : info.AllProps()) names.append(p->name);
  return names;
}

class ClassRegistry : public testing::Test {
 protected:
  // The registry is global, so it is emptied on both sides of every test; registrations made
  // elsewhere then never decide an outcome here.
  void SetUp() override { rtl::UnregisterAllClasses(); }
  void TearDown() override { rtl::UnregisterAllClasses(); }
};

TEST_F(ClassRegistry, RegisteringAClassRegistersItsBases) {
  // The base is absent before registration, so its presence at the next check can only come from
  // registering the derived class.
  EXPECT_EQ(rtl::FindClass("TBaseProbe"), nullptr);
  rtl::RegisterClass(TDerivedProbe::StaticClassInfo());
  EXPECT_EQ(rtl::FindClass("TDerivedProbe"), &TDerivedProbe::StaticClassInfo());
  EXPECT_EQ(rtl::FindClass("TBaseProbe"), &TBaseProbe::StaticClassInfo());
  EXPECT_EQ(rtl::FindClass("TComponent"), &rtl::TComponent::StaticClassInfo());
  EXPECT_EQ(rtl::FindClass("TUnknown"), nullptr);
}

TEST_F(ClassRegistry, LookupIgnoresLetterCase) {
  rtl::RegisterClasses({&TDerivedProbe::StaticClassInfo()});
  for (const char* name : {"tderivedprobe", "TDERIVEDPROBE", "tDerivedProbe"})
    EXPECT_EQ(rtl::FindClass(name), &TDerivedProbe::StaticClassInfo()) << name;
}

TEST_F(ClassRegistry, CreatesTheRegisteredClass) {
  rtl::RegisterClass(TDerivedProbe::StaticClassInfo());
  rtl::TComponent owner(nullptr);
  // The lower-case base name finds the base class, and its factory builds a TBaseProbe rather than
  // the derived class, with the given owner.
  rtl::TComponent* made = rtl::FindClass("tbaseprobe")->create(&owner);
  EXPECT_NE(dynamic_cast<TBaseProbe*>(made), nullptr);
  EXPECT_EQ(dynamic_cast<TDerivedProbe*>(made), nullptr);
  EXPECT_EQ(made->GetClassInfo().name, "TBaseProbe");
  EXPECT_EQ(made->Owner(), &owner);
}

TEST(PropertyTable, BaseFirstAndRedeclaredKeepsFirstPlace) {
  EXPECT_EQ(PropNames(TBaseProbe::StaticClassInfo()),
            (QList<QByteArray>{"Name", "Tag", "Alpha", "Beta"}));
  // Trace: the base list is Name, Tag, Alpha, Beta; the derived class adds Gamma, BETA and Delta,
  // but BETA matches Beta without regard to case, so it takes index 3 and only Gamma and Delta are
  // appended.
  EXPECT_EQ(PropNames(TDerivedProbe::StaticClassInfo()),
            (QList<QByteArray>{"Name", "Tag", "Alpha", "BETA", "Gamma", "Delta"}));
  // The place is the base's, the declaration the derived class's.
  const rtl::PropInfo* beta = TDerivedProbe::StaticClassInfo().FindProp("beta");
  ASSERT_NE(beta, nullptr);
  // The derived declaration has a null setter and is read-only, while the base's own table still
  // holds the writable Beta.
  EXPECT_FALSE(beta->IsWritable());
  EXPECT_TRUE(TBaseProbe::StaticClassInfo().FindProp("BETA")->IsWritable());
}

TEST(PropertyTable, FindPropIgnoresCaseAndAccessesTheObject) {
  TBaseProbe probe(nullptr);
  const rtl::PropInfo* alpha = TBaseProbe::StaticClassInfo().FindProp("ALPHA");
  ASSERT_NE(alpha, nullptr);
  // setOrd and getOrd go through the bound SetAlpha and Alpha, so the value reaches the object
  // itself.
  alpha->setOrd(probe, 42);
  EXPECT_EQ(probe.Alpha(), 42);
  EXPECT_EQ(alpha->getOrd(probe), 42);
  EXPECT_EQ(alpha->defaultValue, 0);
  // A base table never sees properties declared only in a derived class.
  EXPECT_EQ(TBaseProbe::StaticClassInfo().FindProp("Gamma"), nullptr);
  EXPECT_NE(TDerivedProbe::StaticClassInfo().FindProp("gamma"), nullptr);
}

TEST(PropertyTable, InheritsFrom) {
  const ClassInfo& derived = TDerivedProbe::StaticClassInfo();
  EXPECT_TRUE(derived.InheritsFrom(TBaseProbe::StaticClassInfo()));
  // TPersistent lies above TComponent in the base chain and is reached without being registered.
  EXPECT_TRUE(derived.InheritsFrom(rtl::TPersistent::StaticClassInfo()));
  EXPECT_FALSE(TBaseProbe::StaticClassInfo().InheritsFrom(derived));
}

}  // namespace
