#pragma once
// What a confirmation dialog is opened with.
#include <cstdint>
#include <functional>
#include <string>

namespace hs {

struct DialogParams {
    using Callback = std::function<void(const std::string& userData)>;

    std::int32_t Mode = 1;  // the button row shown: 1 for the first
    std::string Title;
    std::string Message;
    bool PauseGame = false;
    std::string ConfirmText, CancelText, OtherText;  // empty: the default texts
    Callback OnClickConfirm, OnClickCancel, OnClickOther;
    std::string UserData;  // handed to the callbacks
};

} // namespace hs
