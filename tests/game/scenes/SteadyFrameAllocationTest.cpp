// The simulation's steady per-frame path never allocates. This file replaces the global new and
// delete of the whole test program with counting versions (every other test just runs with a
// counter beside it).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/TrainMetro.h"
#include "game/scenes/SampleScene.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // both sides are replaced below

namespace {
std::atomic<std::size_t> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SteadyFrameAllocationTest, PlayOnTheRealLevelWithEveryLineRunningAllocatesNothing) {
    engine::Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets");
    {
        engine::Runtime rt;
        SampleScene::Register(rt);
        rt.LoadScene(SampleScene::kName);
        for (Point* point : rt.FindComponents<Point>(true)) {
            point->IsActive = true;  // late in the level: a train on every line
        }
        rt.Tick(kFrame);
        GameManager* manager = GameManager::Instance();
        manager->GameData().MetroLevel = 5;
        for (LineMetro* line : manager->CurrentLevel()->lines) {
            line->RefreshLine();
        }
        ASSERT_EQ(rt.FindComponents<TrainMetro>().size(), 3u);  // the first level has three lines
        rt.RunFrames(150 * 60, kFrame);  // every station has been served: pools and lists are grown

        const double money = manager->GameData().Money();
        const std::size_t before = gAllocations.load();
        rt.RunFrames(60 * 60, kFrame);
        const std::size_t allocations = gAllocations.load() - before;

        EXPECT_GT(manager->GameData().Money(), money);  // a minute of real play happened
        EXPECT_EQ(allocations, 0u);
    }
    engine::Assets::SetRoot(std::nullopt);
    engine::Log::SetEnabled(true);
}

}  // namespace
}  // namespace game
