#pragma once
// The bubble shooter's game: the stage grid and its colour groups, the flying bubble,
// what follows each landing (wipes, drops, the move-down every fifth shot), level
// results, the 60-second clock and the shown score.
//
// Scene settings (JSON fields of the component):
//   "stageBubbParent": path of the parent of every stage bubble, below this object or
//                      from a scene root (default "StageBubbles", made when missing)
//   "stageBubblePrefab", "flyBubblePrefab": a template node, or the asset name of a
//                      JSON file holding one ("Assets/Res/Prefabs/bubble/...")
//   "bubbSprites": picture names indexed by BubbType (index 0, Empty, unused)
//   The stage's pace: "initRowCount" (full rows at the start, 1), "moveDownFlyTimes"
//   (shots between move-downs, 5), "moveDownRowNum" (rows one move-down adds, 2).
#include "bubble/BubbleScreen.h"
#include "bubble/GameConstant.h"
#include "bubble/StageAnchorData.h"
#include "bubble/StageNode.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hs {
struct Collision2D;
}

namespace hs::bubble {

class FlyBubble;
class StageBubble;

class BubbleGameManager : public Component {
public:
    using NodeSet = std::unordered_set<StageNode*>;
    // Second, wider search radius around the flying bubble for a free cell when none
    // lies within BubbRadius (a shot that strikes a bubble dead centre).
    static constexpr float LandingSlack = 0.6f;

    // Clock and score.
    float gameTime = GameConstant::GameSeconds;
    bool gameOver = false;
    bool m_Pause = false;
    std::int32_t playerScore = 0;
    std::int32_t currentScore = 0;
    float addScoreTime = 0;
    std::int32_t FlyCount = 0;

    // Settings.
    std::string stageBubbParentPath = "StageBubbles";
    nlohmann::json m_StageBubblePrefab;
    nlohmann::json _lazyFlyBubblePrefab;
    std::vector<std::string> BubbSprites;
    std::int32_t initRowCount = 1;
    std::int32_t moveDownFlyTimes = GameConstant::MoveDownFlyTimes;
    std::int32_t moveDownRowNum = GameConstant::MoveDownRowNum;

    // Groups: root -> members (root included).
    std::unordered_map<StageNode*, NodeSet> _parentRecords;

    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "BubbleGameManager"; }

    // Game flow.
    void StartGame();
    // Binds the screen (and tells it its game); a screen that is gone reads as none.
    void SetUILogic(Handle<BubbleScreen> uiLogic);
    BubbleScreen* UILogic() const;
    void UpdateGame();
    void InitLevelData(int lvl);
    void InitLevelStage();
    void OnFindNodeSuccAfterCollide(StageNode* stageNode);
    bool CanMoveDown() const;
    Routine MoveDownWait(std::size_t leftBubbCount);
    // False (after logging "越界") when a row does not fit its anchors.
    bool MoveBubbDown();
    Routine SetLevelResult(LevelResult result);

    // Groups, wiping and dropping.
    void SpawnStageBubble(StageNode* node);
    void CombineParentSet(StageNode* parent1, StageNode* parent2);
    std::int32_t WipeBubbleAfterCollide(StageNode* stageNode);

    // Shooting and landing.
    void SpawnFlyBubble(BubbType type, Vec2 flyDir, Vec2 position);
    void OnCollideStageBubble(const Collision2D& collision, FlyBubble& fly);
    void OnCollideStageTopEdge(const Collision2D& collision, FlyBubble& fly);
    void StartLevelResult(LevelResult result);
    // The landing rules, also read by the aim guide. A free neighbour of the struck
    // node near the flying bubble's centre `f`, nearest the contact point `c`; null
    // when there is none.
    StageNode* PickLandingNode(const StageNode& struck, Vec2 f, Vec2 c) const;
    // The free cell of row 0 nearest the contact point; null when row 0 is full.
    StageNode* PickTopEdgeNode(Vec2 c) const;

    // Why the game ended early; empty while it runs and when the clock ran out.
    std::optional<LevelResult> EndResult() const { return m_endResult; }
    // The cell the last shot landed on (row, column at the landing); -1 before any.
    int LastLandingRow = -1, LastLandingCol = -1;
    std::int32_t LandingCount = 0;

    // Access.
    const StageAnchorData& AnchorData() const { return *m_anchorData; }
    StageNodeData& NodeData() { return *m_nodeData; }
    StageNode* Node(int row, int col) const { return m_nodeData->At(row, col); }
    GameObject* StageBubbParent();
    FlyBubble* GetFlyBubble() const { return m_flyBubble.get(); }
    // Stage bubbles below the parent (active ones), fading ones included.
    std::vector<StageBubble*> StageBubbles();
    std::size_t StageBubbleObjectCount();
    const std::string& SpriteOf(BubbType type) const;
    bool LevelRoutineRunning() const;

private:
    bool IsBubbLinkToTop(StageNode* node, NodeSet& path);
    void GenLinkDataByBubb(StageNode* node);
    void StopLevelRoutines();
    FlyBubble* EnsureFlyBubble();
    static nlohmann::json ReadTemplate(const nlohmann::json& field, const char* name);

    std::unique_ptr<StageAnchorData> m_anchorData;
    std::unique_ptr<StageNodeData> m_nodeData;
    Handle<BubbleScreen> m_bubbleGameUILogic;
    Handle<GameObject, Empties::OnDestroy> _stageBubbParent;
    Handle<FlyBubble> m_flyBubble;
    // Working collections of a wipe, made once.
    std::vector<StageBubble*> _bubbsCache;
    NodeSet _nodesNoWipeCache, _nodesPathCache, m_wipeNodes;
    std::vector<RoutineId> m_levelRoutines;
    std::optional<LevelResult> m_endResult;
};

} // namespace hs::bubble
