#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/data/csv_reader.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class GameController;
class QueryManager;

// The hint window of the play scene: it shows the hint of the first open
// solution step, covered until the player watches a rewarded video; an
// unlocked hint stays unlocked for every step that shares its number.
class HintController : public engine::Component {
public:
    static void bind(engine::ClassBinder<HintController>& b);

    void start() override;

    void HintLoad();
    void CsVHintLoadedMake();
    void RewardCall();
    void HintErrWindowClose();
    // Parses the given text in place of the asset (nothing calls it).
    void CSVHintLoaded(const std::string& csvtext);
    void HintMake() {}
    // The first and last rows whose first field starts with `str`.
    std::pair<int, int> RowRange(const std::string& str);

    // Seconds of real time after which a video that never answered no
    // longer holds the watch button.
    static constexpr double VideoAnswerLimitSeconds = 120;

    // Whether a video asked for by the watch button has not answered yet.
    bool videoUnderWay() const;

    engine::Weak<GameController> gamecontroller;
    engine::Weak<engine::Node> HintWindow;
    engine::Weak<engine::Node> Content;
    engine::Weak<engine::Text> HintText;
    engine::Weak<QueryManager> querymanager;
    engine::Weak<engine::Node> HintErrWindow;
    CSVReader csvreader;
    std::vector<std::vector<std::string>> res;
    std::vector<std::string> hintlist;
    engine::Weak<engine::Button> MiruBtn;
    engine::Weak<engine::Button> CloseBtn;
    engine::Weak<engine::Node> box;
    engine::Weak<engine::Node> Front;
    int hint_no = 0;
    int isHint = 9;

private:
    void bindWindow();
    void Init();
    void Rewardok();
    void Rewardng();

    // Real time at which the watch button asked for its video; none when
    // no answer is awaited.
    std::optional<double> videoAskedAt_;
};
