#pragma once
// What the robot tips panel (RobotUI) is opened with: the text it shows.
#include <string>
#include <utility>

namespace hs {

struct RobotUIParams {
    std::string m_Context;
    explicit RobotUIParams(std::string context) : m_Context(std::move(context)) {}
};

} // namespace hs
