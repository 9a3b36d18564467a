#pragma once
// The clear abilities of a sweet and the animator that plays their clear animation.
//
//  ClearedSweet     plain: marks the sweet clearing and plays the clear animation, then
//                   destroys the sweet's object
//  ClearLineSweet   also clears the sweet's whole row (isRow) or column
//  ClearColorSweet  also clears every sweet of its ClearColor (ANY: every coloured sweet)
//  SweetAnimator    plays an AnimationClip on its object (scale and fade of its pictures)
#include "match3/SweetTypes.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <string>

namespace hs {

class GameSweet;

// A clip as the templates write it: {"name": "SweetClear", "length": 0.3,
// "scaleTo": [0, 0], "alphaTo": 0}. Scale and alpha go from where they are to these.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    Vec2 scaleTo{0, 0};
    float alphaTo = 0;
    void Load(const nlohmann::json& j);
};

class SweetAnimator : public Component {
public:
    void Play(const AnimationClip& clip);
    // Name of the clip played last; empty before any.
    const std::string& CurrentClip() const { return m_current; }

    const char* TypeName() const override { return "SweetAnimator"; }

private:
    std::string m_current;
};

class ClearedSweet : public Component {
public:
    AnimationClip clearAnimation;

    GameSweet* sweet() const;
    bool IsClearing() const { return isClearing; }
    virtual void Clear();

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ClearedSweet"; }

protected:
    bool isClearing = false;

private:
    Routine ClearCoroutine();
};

class ClearLineSweet : public ClearedSweet {
public:
    bool isRow = true;

    void Clear() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ClearLineSweet"; }
};

class ClearColorSweet : public ClearedSweet {
public:
    ColorType ClearColor() const { return clearColor; }
    void SetClearColor(ColorType c) { clearColor = c; }

    void Clear() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ClearColorSweet"; }

private:
    ColorType clearColor = ColorType::ANY;
};

} // namespace hs
