#pragma once
// The UI input service of a screen (rt.Service<UiInput>()): mouse, fingers, keyboard keys and
// text, and the script driver inject through the same calls; once per frame, in the runtime's input stage,
// ProcessFrame turns what was injected into pointer events (Pointer.h) and into the polled state
// below.
//
// Hit testing: the 3D box colliders set above the canvases first (the decorative figures),
// nearest first; then the flat (overlay) canvases, the one with the highest sorting order first;
// then the world-space canvases through the main camera, highest sorting order first; then the
// other 3D box colliders, nearest first. Inside a canvas the last sibling is hit first, children before
// their parent. An object can be hit when it is active in the hierarchy, inside every RectMask
// above it, and has an enabled Graphic that is a raycast target or an enabled pointer handler.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/ui/Keys.h"
#include "engine/ui/Pointer.h"

namespace engine {

class Camera;
class InputField;
class Object;
class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct Pinch {
    float previousDistance = 0;  // between the two fingers' positions one frame ago
    float distance = 0;          // between their positions now
};

// What a canvas point hits.
struct UiHit {
    Object* object = nullptr;
    const Camera* camera = nullptr;  // set for world-space canvases and 3D objects
    Vec3 worldPosition;
};

class UiInput {
public:
    explicit UiInput(Runtime& rt);
    ~UiInput();
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // --- injection (queued until the next ProcessFrame, in order) ---
    // `pointerId` is kMousePointer or a finger id (>= 0). Positions are canvas units.
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void Scroll(Vec2 position, Vec2 amount);
    void TextInput(std::string_view utf8);
    // A key goes down (`repeat`: the keyboard's auto-repeat of a held key, which edits text
    // again but is no new press) and comes up. PressKey is both in one frame.
    void KeyDown(KeyCode key, KeyMods mods = {}, bool repeat = false);
    void KeyUp(KeyCode key);
    void PressKey(KeyCode key, KeyMods mods = {}) {
        KeyDown(key, mods);
        KeyUp(key);
    }
    // The clipboard that copy and paste in text fields use: the system's in a window (set by
    // the app), else one kept here.
    void SetClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write);
    std::string ClipboardText() const;
    void SetClipboardText(const std::string& text);
    // A finger id that is not down now (for scripted presses).
    int FreeFingerId() const;
    bool IsPointerDown(int pointerId) const;

    // The input stage: runs the queued input of this frame.
    void ProcessFrame();

    // --- polling (state after this frame's input) ---
    // The primary pointer is the mouse or the first finger down.
    bool PrimaryHeld() const { return primaryHeld_; }
    bool PrimaryPressedThisFrame() const { return primaryPressed_; }
    bool PrimaryReleasedThisFrame() const { return primaryReleased_; }
    Vec2 PointerPosition() const { return pointerPosition_; }
    // Fingers that are down, or came up in this frame (phase Ended), in the order they came down.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    // Exactly two fingers touching: their distance now and one frame ago.
    std::optional<Pinch> GetPinch() const;
    // A key that went down in this frame (it may have come up again in the same frame).
    bool KeyPressedThisFrame(KeyCode key) const { return keys_[Index(key)].pressed; }
    bool KeyReleasedThisFrame(KeyCode key) const { return keys_[Index(key)].released; }
    bool KeyHeld(KeyCode key) const { return keys_[Index(key)].held; }
    bool SubmitPressedThisFrame() const { return KeyPressedThisFrame(KeyCode::Return); }

    // --- selection ---
    // The selectable widget that the last press went to; null after a press on nothing
    // selectable. A focused input field is the selection; changing the selection ends its edit.
    Object* CurrentSelection() const { return selection_.Get(); }
    void SetSelection(Object* object);
    // An input field takes keyboard text while it is the selection.
    bool WantsTextInput() const;

    // --- queries ---
    UiHit HitTest(Vec2 canvasPoint) const;
    // Converts a canvas (screen) point into the local space of a UI rectangle (origin at its
    // pivot), through the main camera when the rectangle lies on a world-space canvas; nothing
    // when a world-space plane is not in front of the camera.
    static std::optional<Vec2> ScreenToLocalInRect(const Object& rect, Vec2 screenPoint);
    // The canvas point of a world-rect point of an object (projected for world-space canvases).
    static std::optional<Vec2> RectPointToScreen(const Object& rect, Vec2 worldRectPoint);
    // Where a tap on the object lands: the centre of its rectangle, or of its 3D position for
    // objects outside canvases.
    static std::optional<Vec2> ScreenCenterOf(const Object& object);

    // Pointer moves needed before a press turns into a drag (canvas units).
    static constexpr float kDragThreshold = 10;

private:
    struct Queued;
    struct PointerState;
    void HandleDown(int id, Vec2 pos);
    void HandleMove(int id, Vec2 pos);
    void HandleUp(int id, Vec2 pos);
    void HandleScroll(Vec2 pos, Vec2 amount);
    void HandleText(const std::string& text);
    void HandleKeyDown(KeyCode key, KeyMods mods, bool repeat);
    void HandleKeyUp(KeyCode key);
    // A key's edit of the focused field.
    void EditField(InputField& f, KeyCode key, KeyMods mods);
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void UpdateHover(PointerState& p, Object* hit);
    void UpdatePolling(int id, Vec2 pos, int phase);
    PointerState& State(int id);
    PointerState* FindState(int id);
    InputField* FocusedField() const;

    Runtime& rt_;
    std::vector<Queued> queue_;
    std::vector<PointerState> pointers_;
    std::vector<Touch> touches_;
    std::vector<Vec2> touchFramePositions_;  // position of each touch at the start of the frame
    Weak<Object> selection_;
    int primaryFinger_ = -2;
    bool primaryHeld_ = false;
    bool primaryPressed_ = false;
    bool primaryReleased_ = false;
    struct KeyState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    std::array<KeyState, kKeyCount> keys_{};
    std::function<std::string()> readClipboard_;
    std::function<void(const std::string&)> writeClipboard_;
    std::string clipboard_;
    Vec2 pointerPosition_;
};

}  // namespace engine
