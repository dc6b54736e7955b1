#include <gtest/gtest.h>
#include "rtl/component.h"
TEST(Component, Placeholder) { rtl::TComponent c(nullptr); EXPECT_EQ(c.ComponentCount(), 0); }
