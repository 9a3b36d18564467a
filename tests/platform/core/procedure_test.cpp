#include "platform/core/procedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hs;

namespace {
std::vector<std::string> g_calls;

template <int N>
struct P : ProcedureBase {
    void OnEnter(ProcedureManager&) override { g_calls.push_back("enter" + std::to_string(N)); }
    void OnLeave(ProcedureManager&, bool shutdown) override {
        g_calls.push_back((shutdown ? "shutdown" : "leave") + std::to_string(N));
    }
    void OnUpdate(ProcedureManager& m, float, float) override {
        g_calls.push_back("update" + std::to_string(N));
        if (N == 1) m.ChangeState<P<2>>();
    }
    const char* Name() const override { return "P"; }
};
} // namespace

// Guards against a switch that does not leave and enter at once, or an update that
// reaches the new procedure in the same call.
TEST(Procedures, SwitchLeavesAndEntersAtOnce) {
    g_calls.clear();
    {
        ProcedureManager m;
        m.Add(std::make_unique<P<1>>());
        m.Add(std::make_unique<P<2>>());
        m.Start<P<1>>();
        m.Update(0.016f, 0.016f);
        EXPECT_TRUE(m.IsCurrent<P<2>>());
        m.SetData("NextSceneId", 5);
        EXPECT_EQ(m.GetData("NextSceneId"), 5);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter1", "update1", "leave1", "enter2", "shutdown2"}));
}
