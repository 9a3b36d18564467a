#pragma once
// The mini-game menu (MiniGameUI): two entries, the match-3 game ("LinkGame") and the
// bubble shooter ("BubbleGame"), each with a button that shows its introduction and a
// button that starts it.
//
// Layout: an entry is an object carrying {"type": "MiniGameBaseComponent", "ChoiceBtn":
// "Choice", "EnterBtn": "Enter", "IntroduceObj": "Intro"} (paths from the entry);
// the logic names the entries and its close button by path from the form's root:
//   {"type": "MiniGameUILogic", "m_closeBtn": "...", "m_fireGame": "...", "m_iceGame": "..."}
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Button;

// One entry of the menu: a plain group of references.
class MiniGameBaseComponent : public Component {
public:
    Button* ChoiceBtn = nullptr;
    Button* EnterBtn = nullptr;
    GameObject* IntroduceObj = nullptr;

    // Resolves the paths; called by the menu at its set-up (the parts exist by then).
    void FindParts();

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "MiniGameBaseComponent"; }

private:
    std::string m_choicePath = "Choice", m_enterPath = "Enter", m_introPath = "Intro";
};

class MiniGameUILogic : public UGuiForm {
public:
    static constexpr const char* LinkGameName = "LinkGame";
    static constexpr const char* BubbleGameName = "BubbleGame";

    Button* CloseBtn() const { return m_closeBtn; }
    MiniGameBaseComponent* FireGame() const { return m_fireGame; }
    MiniGameBaseComponent* IceGame() const { return m_iceGame; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "MiniGameUILogic"; }

private:
    void Choose(MiniGameBaseComponent* shown, MiniGameBaseComponent* hidden);
    void Enter(const char* gameName);

    std::string m_closePath = "Panel/CloseBtn", m_firePath = "Panel/FireGame", m_icePath = "Panel/IceGame";
    Button* m_closeBtn = nullptr;
    MiniGameBaseComponent* m_fireGame = nullptr;
    MiniGameBaseComponent* m_iceGame = nullptr;
};

} // namespace hs
