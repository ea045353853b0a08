#include "core/SharedState.h"
#include "shell/ui/MainWindow.h"

#include <gtest/gtest.h>

using namespace qeb;

TEST(MainWindow, CaptionCarriesTheOwnCall)
{
    SharedState st;
    st.Mycall = "VK2ABC";
    MainWindow w(st);
    EXPECT_EQ(w.windowTitle(), "VK2ABC's QEB Contest v  0.21.03");
}
