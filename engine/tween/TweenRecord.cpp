/*
 * Holds the arithmetic of a single tween record: where its playhead stands, what it starts from
 * and what it writes. CaptureStart reads the start values from the target and must run before the
 * first Apply, which blends from them. ProgressAt turns a playhead over all passes into the 0 to 1
 * time that Apply takes, with yoyo direction already worked in. Apply then eases that time and
 * writes the blend, or writes nothing once the target is gone.
 */
#include "engine/tween/TweenRecord.h"

#include <cmath>

namespace engine::detail {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The turn of one axis the short way round, in (-180, 180].
float ShortestTurn(float degrees) {
    // fmod keeps the sign of its input, so d lies strictly between -360 and 360 and one correction
    // is enough. A turn of 350 becomes -10, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

// Exact at both ends, so a finished tween holds its end value bit for bit.
Vector3 Mix(Vector3 a, Vector3 b, float e) {
    if (e == 0.0f) {
        return a;
    }
    if (e == 1.0f) {
        return b;
    }
    // With rounding, a + (b - a) can miss b by a bit, hence the early returns above.
    return a + (b - a) * e;
}

engine::Color MixColor(engine::Color a, engine::Color b, float e) {
    if (e == 0.0f) {
        return a;
    }
    if (e == 1.0f) {
        return b;
    }
    return engine::Color::Lerp(a, b, e);
}

// A punch: a sine of `vibrato` full swings under a linear decay to zero. Swings away from
// the punch direction are scaled by `elasticity` (0: never past the start, 1: as far).
float PunchWave(float u, int vibrato, float elasticity) {
    // An exact zero at both ends puts a punch back on its start angles with no rounding left over.
    if (u <= 0.0f || u >= 1.0f) {
        return 0.0f;
    }
    // With vibrato 10, u = 0.025 is a quarter of the first swing: the sine is 1 and the result
    // 0.975. At u = 0.075 the sine is -1, so the result is -0.925 times elasticity.
    float w = static_cast<float>(std::sin(kTwoPi * vibrato * static_cast<double>(u)));
    if (w < 0.0f) {
        w *= elasticity;
    }
    return w * (1.0f - u);
}

}  // namespace

// A sequence takes its length from sequenceDuration, not from duration. For the other kinds a
// negative duration counts as zero.
double TweenRecord::PassDuration() const {
    if (kind == TweenKind::Sequence) {
        return sequenceDuration;
    }
    return duration > 0.0f ? static_cast<double>(duration) : 0.0;
}

// Three passes of 2 seconds give 6. An endless tween (loops -1) yields the length of one pass, so
// test Endless() before treating this as an end.
double TweenRecord::FullDuration() const {
    return PassDuration() * (loops > 0 ? loops : 1);
}

float TweenRecord::ProgressAt(double at) const {
    const double d = PassDuration();
    // Without length there is nothing to divide by, so the tween counts as being at its end value.
    if (d <= 0.0) {
        return 1.0f;
    }
    // Example with d = 2, two Yoyo passes: at = 3 gives k = 1 and local = 1, played backward to
    // 0.5. At 2 the boundary rule below gives the end of pass 0, which is 1, and at 4 the end of
    // pass 1, which is 0.
    double k = std::floor(at / d);
    double local = at - k * d;
    if (local <= 0.0 && k > 0.0) {
        // A pass boundary shows the end of the pass that has just ended.
        k -= 1.0;
        local = d;
    }
    // A playhead beyond the last pass stays at the end of that pass.
    if (!Endless() && k >= loops) {
        k = loops - 1;
        local = d;
    }
    const bool forward = loopType == LoopType::Restart || std::fmod(k, 2.0) == 0.0;
    const double t = forward ? local : d - local;
    return static_cast<float>(t / d);
}

void TweenRecord::CaptureStart() {
    GameObject* object = target.object.Get();
    switch (kind) {
        case TweenKind::LocalMove:
            from = object ? object->GetTransform().LocalPosition() : Vector3{};
            break;
        case TweenKind::Move:
            from = object ? object->GetTransform().Position() : Vector3{};
            break;
        case TweenKind::Scale:
            from = object ? object->GetTransform().LocalScale() : Vector3{};
            break;
        case TweenKind::LocalRotate:
        case TweenKind::Rotate:
            if (object != nullptr) {
                from = kind == TweenKind::Rotate ? object->GetTransform().EulerAngles()
                                                 : object->GetTransform().LocalEulerAngles();
            }
            // From 350 to 10 the raw difference is -340, which Shortest turns into 20, so the
            // angle runs from 350 up to 370 before Apply lands on 10. AsGiven keeps -340.
            delta = to - from;
            if (rotateMode == RotateMode::Shortest) {
                delta = {ShortestTurn(delta.x), ShortestTurn(delta.y), ShortestTurn(delta.z)};
            }
            break;
        case TweenKind::PunchRotation:
            from = object ? object->GetTransform().LocalEulerAngles() : Vector3{};
            break;
        case TweenKind::Color:
            // The getter is user code that may reach into the component, so it runs only while the
            // target is alive.
            if (getColor && target.Alive()) {
                colorFrom = getColor();
            }
            break;
        case TweenKind::Interval:
        case TweenKind::Float:
        case TweenKind::Double:
        case TweenKind::Sequence:
            break;
    }
}

void TweenRecord::Apply(float u) {
    // Transform kinds use object below without a null check. That relies on hasObject being set
    // for them, which makes Alive() test the object too.
    if (!target.Alive()) {
        return;
    }
    GameObject* object = target.object.Get();
    const float e = EaseValue(ease, u);
    switch (kind) {
        case TweenKind::LocalMove:
            object->GetTransform().SetLocalPosition(Mix(from, to, e));
            break;
        case TweenKind::Move:
            object->GetTransform().SetPosition(Mix(from, to, e));
            break;
        case TweenKind::Scale:
            object->GetTransform().SetLocalScale(Mix(from, to, e));
            break;
        case TweenKind::LocalRotate:
        case TweenKind::Rotate: {
            // The end writes `to` itself, since from + delta may be the same orientation under
            // other numbers, such as 370 for 10.
            const Vector3 euler = e == 1.0f ? to : (e == 0.0f ? from : from + delta * e);
            if (kind == TweenKind::Rotate) {
                object->GetTransform().SetEulerAngles(euler);
            } else {
                object->GetTransform().SetLocalEulerAngles(euler);
            }
            break;
        }
        // Here `to` holds the swing in degrees per axis, not end angles.
        case TweenKind::PunchRotation:
            // The envelope is the punch's own curve: it ignores the ease.
            object->GetTransform().SetLocalEulerAngles(from +
                                                       to * PunchWave(u, vibrato, elasticity));
            break;
        case TweenKind::Color:
            if (setColor) {
                setColor(MixColor(colorFrom, colorTo, e));
            }
            break;
        case TweenKind::Float:
            if (setFloat) {
                const float a = static_cast<float>(numberFrom);
                const float b = static_cast<float>(numberTo);
                setFloat(e == 0.0f ? a : (e == 1.0f ? b : a + (b - a) * e));
            }
            break;
        case TweenKind::Double:
            if (setDouble) {
                const double a = numberFrom;
                const double b = numberTo;
                setDouble(e == 0.0f ? a : (e == 1.0f ? b : a + (b - a) * static_cast<double>(e)));
            }
            break;
        case TweenKind::Interval:
        case TweenKind::Sequence:
            break;
    }
}

// Assigning a fresh record drops the callbacks and whatever they captured. The items vector is
// moved out first and put back empty, so its capacity survives for the next sequence in this slot,
// and the generation is kept so that old handles can still be told apart.
void TweenRecord::Reset() {
    const std::uint32_t keepGeneration = generation;
    std::vector<SequenceItem> keepItems = std::move(items);
    keepItems.clear();
    *this = TweenRecord{};
    generation = keepGeneration;
    items = std::move(keepItems);
}

}  // namespace engine::detail
