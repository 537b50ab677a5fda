// Sections: properties · point hooks (skin and colour, set-up on its line, activation) · per
// frame · opening · trains · purchases · passengers, pop-up, hints · lifecycle.
#include "game/metro/StationMetro.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/world/TapCollider.h"
#include "game/common/AccessOptions.h"
#include "game/metro/GameManager.h"
#include "game/metro/LineMetro.h"
#include "game/metro/TrainMetro.h"

namespace game {
namespace {

// The scale animation of a level change and of the opening: up, down, settle (seconds).
constexpr float kGrowFactor = 1.1f;
constexpr float kShrinkFactor = 0.8f;
constexpr float kGrowSeconds = 0.4f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kSettleSeconds = 0.1f;
// An absolute scale, unlike the two factors above: the opening starts at 0.2 whatever the
// station's final size.
constexpr float kOpeningStartScale = 0.2f;
constexpr float kOfferedAlpha = 0.5f;

}  // namespace

// ---- properties -----------------------------------------------------------------------------

const game::UpgradeStationData& StationMetro::UpgradeStationData() {
    // The `game::` prefix is needed because the member `GameManager` hides the class of that name
    // inside StationMetro.
    return game::GameManager::Instance()->UpgradeStationData();
}

const game::UpgradeTrainData& StationMetro::UpgradeTrainData() {
    return game::GameManager::Instance()->UpgradeTrainData();
}

// Before Init the level is only stored, and Init applies its scale without animation. With an
// empty table `last` is -1, so the upper bound is raised to 0 to keep std::clamp's limits in
// order.
void StationMetro::SetStationLevel(int level) {
    const int last = UpgradeStationData().LevelCount() - 1;
    _stationLevel = std::clamp(level, 0, std::max(last, 0));
    if (_initialized) {
        if (counter != nullptr) {
            counter->SetElementsColor(GetPassengerColor());
        }
        UpdateStationScale(true);
    }
}

// The first train stands for them all, since upgrades and SetTrainLevel go to each train of the
// station. A result of 0 can mean either no train or a train at level 0.
int StationMetro::TrainLevel() const {
    if (!isActiveTrain_ || trains_.empty()) {
        return 0;
    }
    return trains_.front()->TrainLevel();
}

bool StationMetro::IsPassengersMax() const {
    return _stationLevel == UpgradeStationData().LevelCount() - 1;
}

bool StationMetro::IsTrainMax() const {
    return TrainLevel() == UpgradeTrainData().LevelCount() - 1;
}

bool StationMetro::IsEvolved() const {
    return game::GameManager::Instance()->GameData().IsEvolved();
}

bool StationMetro::CanUpgradePassengers() const {
    return IsEvolved() && !IsPassengersMax();
}

// The first train needs a station level of at least 1. Once isActiveTrain_ is set, the station can
// only upgrade.
bool StationMetro::CanBuyTrain() const {
    return IsEvolved() && !isActiveTrain_ && _stationLevel > 0;
}

bool StationMetro::CanUpgradeTrain() const {
    return IsEvolved() && isActiveTrain_;
}

// A price of exactly 0 counts as "never bought". The default is written into the field, so the
// price getters that call this can't be const and StationPrice() returns 100 afterwards.
void StationMetro::StoreDefaultPriceIfUnset() {
    if (stationPrice_ == 0.0) {
        stationPrice_ = kDefaultStationPrice;
    }
}

// The next level's multiplier applies to the price paid for the station: at level 2 with a price
// of 100 and a multiplier of 3 at entry 3, the upgrade costs 300. At the top level 0 means there
// is nothing left to buy, not a free upgrade.
double StationMetro::UpgradePassengerPrice() {
    StoreDefaultPriceIfUnset();
    if (IsPassengersMax()) {
        return 0.0;
    }
    return stationPrice_ * UpgradeStationData().UpgradeMultiplierAt(_stationLevel + 1);
}

// Entry 0 of the train table prices the purchase itself, so going from level 0 to 1 reads entry 1.
// The result is 0 without a train or at the top level.
double StationMetro::UpgradeTrainPrice() {
    StoreDefaultPriceIfUnset();
    if (!isActiveTrain_ || IsTrainMax()) {
        return 0.0;
    }
    return stationPrice_ * UpgradeTrainData().UpgradeMultiplierAt(TrainLevel() + 1);
}

double StationMetro::BuyTrainPrice() {
    StoreDefaultPriceIfUnset();
    return stationPrice_ * UpgradeTrainData().UpgradeMultiplierAt(0);
}

engine::Color StationMetro::GetPassengerColor() const {
    return UpgradeStationData().PassengerColorAt(_stationLevel);
}

// ---- Point hooks ----------------------------------------------------------------------------

void StationMetro::SetLevel() {
    if (skinsStation.empty()) {
        return;
    }
    // A stage beyond the last skin keeps the last one: with 3 skins, stage 5 shows index 2.
    const int stage = GameData::StageFor(game::GameManager::Instance()->GameData().MetroLevel);
    const std::size_t index = std::min(static_cast<std::size_t>(stage), skinsStation.size() - 1);
    _curSkinsStation = skinsStation[index];
    RefreshSkin();
}

void StationMetro::RefreshSkin() {
    // Each skin goes straight to its final state (the same as hiding all, then showing one).
    for (StationSkin* skin : skinsStation) {
        skin->GetGameObject().SetActive(skin == _curSkinsStation);
    }
    // Without a line there is no line colour to show, so only the choice of skin takes effect.
    if (Line == nullptr) {
        return;
    }
    // This colours the skin of an open station only; the branch below handles one that is closed
    // but visible, so the skin gets its colour from just one of them.
    SetColorStation(Line->lineColor);
    if (GetGameObject().ActiveSelf() && !IsActive && _curSkinsStation != nullptr) {
        const engine::Color c = multiStationIndex != 1.0f ? individualColor : Line->lineColor;
        _curSkinsStation->SetColor(c.WithAlpha(kOfferedAlpha));
    }
}

// The argument is ignored when multiStationIndex differs from 1. The unlock effect is coloured
// even while the station is closed, so the burst already has its colour when ActivationStart
// switches it on.
void StationMetro::SetColorStation(engine::Color color) {
    if (multiStationIndex != 1.0f) {
        color = individualColor;
    }
    if (_unlockEffect != nullptr) {
        _unlockEffect->startColor = color;
    }
    if (IsActive && _curSkinsStation != nullptr) {
        _curSkinsStation->SetColor(color);
    }
}

void StationMetro::Init(LineMetro& line, int stationNumber) {
    GameManager = game::GameManager::Instance();
    _gameData = &GameManager->GameData();

    // Read before UpdateStationScale overwrites it with the table's scale. A station placed at
    // scale 1.3 with level 0 becomes level 1 and counts as big.
    const float x = GetTransform().LocalScale().x;
    if (_stationLevel == 0 && x > 1.0f) {
        SetStationLevel(1);
    }
    UpdateStationScale(false);
    _isBigStation = x > 1.0f;

    // The line must be set before SetLevel, because RefreshSkin takes the colour from it.
    Line = &line;
    SetLevel();

    _levelCounter = _gameData->SeatStage();
    _maxSeat = _gameData->Seats();
    if (counter != nullptr) {
        const engine::Color pc = GetPassengerColor();
        counter->InitializationCounter(IsActive, _maxSeat, curPassenger_, _levelCounter, pc, pc, 0);
    }

    _stationNumber = stationNumber;
    // Set only now, so that the SetStationLevel call above doesn't start the scale animation on a
    // first initialisation.
    _initialized = true;
    _nextPassengerTime = Now() + kFirstPassengerDelay;
}

// Runs each unpaused frame for an open station, so a change in the seat count shows without any
// notification. If the seats drop to 10 while 12 wait, the surplus 2 are removed. It reads
// _gameData, so Init must come first.
void StationMetro::SetCurLevel() {
    _levelCounter = _gameData->SeatStage();
    _maxSeat = _gameData->Seats();
    RefreshCounterSeats();
    if (curPassenger_ > _maxSeat) {
        curPassenger_ = _maxSeat;
    }
}

void StationMetro::Activation() {
    // Update already treats the station as open during the opening animation and may have produced
    // passengers; they are dropped so that the station starts empty.
    curPassenger_ = 0;
    _levelCounter = _gameData->SeatStage();
    _maxSeat = _gameData->Seats();
    if (counter != nullptr) {
        const engine::Color pc = GetPassengerColor();
        counter->InitializationCounter(IsActive, _maxSeat, 0, _levelCounter, pc, pc, 0);
    }
    _nextPassengerTime = Now() + kOpenedPassengerDelay;

    GameHooks* hooks = Hooks();
    if (hooks == nullptr) {
        return;
    }
    hooks->unZoomCamera();
    hooks->checkLevelComplete();
    // The interstitial is requested from a count of 6 upwards.
    if (_gameData->openedStationsCount > 5) {
        hooks->showInterstitial("open_station");
    }
    hooks->playOpenStation();
    hooks->vibrate();
}

// ---- per frame ------------------------------------------------------------------------------

void StationMetro::Update() {
    // Init sets the manager and _gameData together, so this check also keeps the code below from
    // using a null _gameData.
    if (GameManager == nullptr || GameManager->Pause()) {
        return;
    }
    // Done before the test for closed stations, because an offered station also needs its skin and
    // half-transparent colour.
    SetLevel();
    if (!IsActive) {
        GetGameObject().SetActive(IsNextToBuy());
        return;
    }
    SetCurLevel();
    // The due time isn't moved while a train boards, so a passenger that fell due meanwhile
    // appears on the first update after TrainDeparture.
    if (!_pauseStation) {
        PassengerGenerator();
    }
}

// Adds at most one passenger per call and counts the next interval from now, not from the missed
// due time, so a long hold causes no burst. With all seats taken the timer keeps running but the
// count stays at the limit.
void StationMetro::PassengerGenerator() {
    const float now = Now();
    if (!(now > _nextPassengerTime)) {
        return;
    }
    curPassenger_ = std::min(curPassenger_ + 1, _maxSeat);
    RefreshCounterSeats();
    // With an interval of 2, a multiStationIndex of 1.5 and a spread of 0.2, `a` is 3 and `r` lies
    // between 0 and 0.6, so the next passenger comes 3 to 3.6 seconds from now. The spread only
    // lengthens the wait.
    const float a = _gameData->intervalPassager * multiStationIndex;
    const float r = GetRuntime().Rng().Range(0.0f, _gameData->spreadPercent * a);
    _nextPassengerTime = now + a + r;
}

void StationMetro::RefreshCounterSeats() {
    if (counter != nullptr) {
        const engine::Color pc = GetPassengerColor();
        counter->SetCounter(_maxSeat, curPassenger_, pc, pc);
    }
}

// ---- opening --------------------------------------------------------------------------------

void StationMetro::PerspectiveShow() {
    // Only the flag is set here; Update turns it into visibility.
    SetIsNextToBuy(true);
    if (tutorial) {
        ShowTutorialAnim();
    }
}

void StationMetro::ActivationStart(double stationPrice) {
    // Kept as the base from which later upgrade and train prices are multiplied.
    stationPrice_ = stationPrice;
    HideTutorialAnim();
    // Must precede FirstTrainsOfLine, which counts open stations and has to include this one.
    IsActive = true;
    FirstTrainsOfLine();
    _pauseStation = false;
    if (_unlockEffect != nullptr) {
        // Kept with less motion too: the burst draws from the game's random numbers, and the
        // game must play the same either way.
        _unlockEffect->GetGameObject().SetActive(true);
    }

    engine::TweenScheduler& tweens = engine::Tweens(*this);
    // With less motion the station keeps its size through the same three steps, so it opens at
    // the very same moment.
    const bool still = AccessOptions::Of(GetRuntime()).ReducedMotion();
    engine::Transform& t = GetTransform();
    // Taken before the station is shrunk, since it is the size to return to. At scale 1.5 the
    // animation runs 0.2, 1.65, 1.2, 1.5 over 0.6 seconds, and only then does Activation run.
    const engine::Vector3 e = t.LocalScale();
    if (!still) {
        t.SetLocalScale({kOpeningStartScale, kOpeningStartScale, kOpeningStartScale});
    }
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.Scale(t, still ? e : e * kGrowFactor, kGrowSeconds))
        .Append(tweens.Scale(t, still ? e : e * kShrinkFactor, kShrinkSeconds))
        .Append(tweens.Scale(t, e, kSettleSeconds))
        .AppendCallback([this] { Activation(); });
    sequence.SetTarget(this);
}

void StationMetro::FirstTrainsOfLine() {
    if (Line == nullptr) {
        return;
    }
    int open = 0;
    for (const Point* p : Line->points) {
        open += p->IsStation() && p->IsActive ? 1 : 0;
    }
    // Trains are created at the moment the line reaches two open stations. Opening a third must
    // not create them again.
    if (open != 2) {
        return;
    }
    const engine::Color c = GetPassengerColor();
    for (int i = 0; i < Line->PointCount(); ++i) {
        StationMetro* s = Line->points[static_cast<std::size_t>(i)]->AsStation();
        // Only big stations and those that already own trains get one here; small stations wait
        // for BuyTrain.
        if (s == nullptr || !s->IsActive || !(s->_isBigStation || s->IsActiveTrain())) {
            continue;
        }
        // A station that already has trains, for instance on another line, gets the new one at
        // their highest level; otherwise it starts at 0.
        int level = 0;
        for (const TrainMetro* train : s->Trains()) {
            level = std::max(level, train->TrainLevel());
        }
        // This line is passed explicitly because the other station's own `Line` may be a different
        // one. `i` is the index in this line's points where the train starts.
        s->InitTrain(Line->points, i, c, c, *Line, level);
    }
}

// At scale 1.2 the animation goes to 1.32, then 0.96, then 1.2. With reduced motion the size jumps
// at once, which is fine as no callback waits for the end, unlike in ActivationStart.
void StationMetro::UpdateStationScale(bool withAnim) {
    const float s = UpgradeStationData().StationScaleAt(_stationLevel);
    engine::Transform& t = GetTransform();
    if (!withAnim || AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        t.SetLocalScale({s, s, s});
        return;
    }
    engine::TweenScheduler& tweens = engine::Tweens(*this);
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.Scale(t, kGrowFactor * s, kGrowSeconds))
        .Append(tweens.Scale(t, kShrinkFactor * s, kShrinkSeconds))
        .Append(tweens.Scale(t, s, kSettleSeconds));
    sequence.SetTarget(this);
}

// ---- trains ---------------------------------------------------------------------------------

std::optional<int> StationMetro::SavedTrainsOn(const LineMetro& line) const {
    // Lines are matched by address. A stored 0 is returned as 0, which differs from the empty
    // result for a line with no entry.
    for (const auto& [savedLine, count] : savedTrains_) {
        if (savedLine == &line) {
            return count;
        }
    }
    return std::nullopt;
}

// Overwrites an existing entry, so each line appears at most once and the lookup can stop at the
// first match.
void StationMetro::SetSavedTrainsOn(const LineMetro& line, int count) {
    for (auto& [savedLine, saved] : savedTrains_) {
        if (savedLine == &line) {
            saved = count;
            return;
        }
    }
    savedTrains_.emplace_back(&line, count);
}

// Starts at _stationNumber, the index Init stored, so Init must have run.
void StationMetro::InitTrain(int levelTrain) {
    if (Line == nullptr) {
        return;
    }
    InitTrain(Line->points, _stationNumber, GetPassengerColor(), GetPassengerColor(), *Line,
              levelTrain);
}

void StationMetro::InitTrain(const std::vector<Point*>& points, int station,
                             engine::Color /*trainColor*/, engine::Color passengerColor,
                             LineMetro& line, int levelTrain) {
    // Set before the template check, so the station counts as owning trains even when no train can
    // be created.
    isActiveTrain_ = true;
    if (Line == nullptr || Line->trainPref == nullptr) {
        return;
    }
    // The template comes from the station's own line, while the copy is parented to the line it
    // will run on.
    engine::GameObject* object =
        GetRuntime().Instantiate(Line->trainPref->GetGameObject(), &line.GetGameObject());
    auto* train = object->GetComponent<TrainMetro>();
    // The train multiplies this by 100 for its counter, so layers 7 and 8 become 700 and 800,
    // leaving room between them.
    const int layer = GetRuntime().Rng().Range(1, 100);
    train->InitializationTrain(points, station, passengerColor, layer, line, levelTrain);
    trains_.push_back(train);
    // Called after the train joins trains_, so that the income can take it into account.
    GameManager->NewCalcMoneyPerSec();
}

// ---- purchases ------------------------------------------------------------------------------

void StationMetro::UpgradePassengers() {
    // The price depends on the current level, so it is read before SetStationLevel raises it.
    const double price = UpgradePassengerPrice();
    if (!CanUpgradePassengers() || _gameData->Money() < price || IsPassengersMax()) {
        return;
    }
    _gameData->SetMoney(_gameData->Money() - price);
    SetStationLevel(_stationLevel + 1);
}

// One payment upgrades all trains of the station together.
void StationMetro::UpgradeTrain() {
    if (_gameData->MetroLevel < 11 || !isActiveTrain_) {
        return;
    }
    const double price = UpgradeTrainPrice();
    // At the top level the price is 0 and passes the money test, so the IsTrainMax check is what
    // stops the upgrade.
    if (_gameData->Money() < price || IsTrainMax()) {
        return;
    }
    _gameData->SetMoney(_gameData->Money() - price);
    for (TrainMetro* train : trains_) {
        train->UpgradeTrain();
    }
}

void StationMetro::BuyTrain() {
    const double price = BuyTrainPrice();
    if (!CanBuyTrain() || _gameData->Money() < price) {
        return;
    }
    _gameData->SetMoney(_gameData->Money() - price);
    isActiveTrain_ = true;
    InitTrain(0);
}

// Costs nothing, but goes through SetStationLevel and so still recolours the counter and animates
// the scale.
void StationMetro::UpgradeStationLevelToMax() {
    SetStationLevel(UpgradeStationData().LevelCount() - 1);
}

void StationMetro::UpgradeTrainLevelToMax() {
    for (TrainMetro* train : trains_) {
        train->UpgradeTrainLevelToMax();
    }
}

void StationMetro::SetTrainLevel(int level) {
    for (TrainMetro* train : trains_) {
        train->SetTrainLevel(level);
    }
}

// ---- passengers, pop-up, hints ---------------------------------------------------------------

void StationMetro::PassengerMinus() {
    // The caller keeps the count from going negative: TrainMetro::StopTrail checks CurPassenger()
    // before each call.
    --curPassenger_;
    RefreshCounterSeats();
}

void StationMetro::ShowEffectCoin(std::string_view money) {
    // Looks the component up here in case Start hasn't found it yet.
    if (_addMoneyEff == nullptr && coinEffect != nullptr) {
        _addMoneyEff = coinEffect->GetComponent<AddMoneyEffect>();
    }
    if (_addMoneyEff != nullptr) {
        _addMoneyEff->ShowAddMoney(money);
    }
    if (coinEffect != nullptr) {
        coinEffect->SetActive(true);
    }
}

void StationMetro::TapStation() {
    // Taps before Init are ignored, because Hooks() is null until the manager is set.
    if (GameHooks* hooks = Hooks()) {
        hooks->showStationUpgrade(*this);
    }
}

void StationMetro::ShowTutorialAnim() {
    if (tutorialAnim != nullptr) {
        tutorialAnim->SetActive(true);
    }
}

void StationMetro::HideTutorialAnim() {
    if (tutorialAnim != nullptr) {
        tutorialAnim->SetActive(false);
    }
}

// ---- lifecycle ------------------------------------------------------------------------------

void StationMetro::Awake() {
    if (auto* collider = GetComponent<engine::TapCollider>()) {
        // The callback holds `this`, so a subscription belongs to one station. That is why TapLink
        // copies as empty and a cloned station subscribes in its own Awake.
        tap_.subscription = collider->onTap.Subscribe([this] { TapStation(); });
    }
}

void StationMetro::Start() {
    if (coinEffect != nullptr) {
        coinEffect->SetActive(false);
        _addMoneyEff = coinEffect->GetComponent<AddMoneyEffect>();
    }
}

float StationMetro::Now() const {
    return GetRuntime().Clock().Time();
}

// Null until Init has set the manager, so callers must check the result.
GameHooks* StationMetro::Hooks() const {
    return GameManager != nullptr ? &GameManager->hooks : nullptr;
}

// After a copy, the pointers still lead to the template's objects; this redirects them to the
// copy's own. Add any new pointer to a child object here, or the copy will act on the template.
void StationMetro::RemapReferences(const engine::CloneMap& map) {
    for (StationSkin*& skin : skinsStation) {
        map.Remap(skin);
    }
    map.Remap(counter);
    map.Remap(_unlockEffect);
    map.Remap(coinEffect);
    // A transform is found through its owning object. If that object wasn't copied, the pointer
    // stays as it was.
    if (targetPosButton != nullptr) {
        if (engine::GameObject* copy = map.Find(&targetPosButton->Owner())) {
            targetPosButton = &copy->GetTransform();
        }
    }
    map.Remap(tutorialAnim);
    map.Remap(_addMoneyEff);
    map.Remap(_curSkinsStation);
}

}  // namespace game
