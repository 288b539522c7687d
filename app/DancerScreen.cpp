// The dancer: a jointed figure of boxes that dances or stands idle, stands in front of the
// windows while it is switched on and can be dragged about; its controls sit in the help window.

#include <cmath>
#include <memory>
#include <string>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/Dance.h"
#include "shell/Dancer.h"

namespace screen {
namespace {

// Where the figure stands when switched on: low on the right of the screen, this far from the
// camera (world units; the whole figure is about two units tall).
constexpr engine::Vec2 kStandAt{1560, 420};
constexpr float kStandDepth = 5;

// A box with its faces shaded as if lit from the front and above, so that its shape reads
// without a light in the scene. Mesh::Box makes the faces in this order: front (towards the
// camera), back, right, left, top, bottom.
std::shared_ptr<const engine::Mesh> ShadedBox(engine::Vec3 size) {
    engine::Mesh m = engine::Mesh::Box(size);
    constexpr float kShade[6] = {1.0f, 0.55f, 0.72f, 0.8f, 0.9f, 0.5f};
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const float v = kShade[i / 4];
        m.vertices[i].color = {v, v, v, 1};
    }
    return std::make_shared<const engine::Mesh>(std::move(m));
}

// A joint (an empty object that the animations turn) at `at` in its parent, holding a box that
// hangs from it by `hang`; the box takes touches for the figure.
engine::Object& Limb(engine::Object& parent, const std::string& joint, engine::Vec3 at, const std::string& part,
                     engine::Vec3 size, engine::Vec3 hang, engine::Color color) {
    engine::Runtime& rt = parent.GetRuntime();
    engine::Object& j = rt.CreateObject(joint, &parent);
    j.transform.localPosition = at;
    engine::Object& box = rt.CreateObject(part, &j);
    box.transform.localPosition = hang;
    auto& mesh = box.AddComponent<engine::MeshRenderer>();
    mesh.SetMesh(ShadedBox(size));
    mesh.SetColor(color);
    mesh.SetAboveCanvases(true);
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetAboveCanvases(true);
    return j;
}

// The figure: torso and head, arms and legs of two parts each, jointed at the neck, shoulders,
// elbows, hips and knees, all under the "Dancer Body" joint that sways.
engine::Object& BuildFigure(engine::Runtime& rt) {
    const engine::Color skin{0.95f, 0.76f, 0.6f, 1}, shirt{0.95f, 0.45f, 0.3f, 1}, trousers{0.25f, 0.35f, 0.7f, 1};
    engine::Object& figure = rt.CreateObject("Dancer");
    engine::Object& body = rt.CreateObject("Dancer Body", &figure);
    Limb(body, "Dancer Waist", {0, -0.05f, 0}, "Dancer Torso", {0.5f, 0.72f, 0.28f}, {0, 0.05f, 0}, shirt);
    Limb(body, "Dancer Neck", {0, 0.36f, 0}, "Dancer Head", {0.3f, 0.32f, 0.3f}, {0, 0.2f, 0}, skin);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        const std::string s = side == 0 ? " L" : " R";
        engine::Object& shoulder = Limb(body, "Dancer Shoulder" + s, {0.33f * x, 0.3f, 0}, "Dancer Upper Arm" + s,
                                        {0.14f, 0.4f, 0.14f}, {0, -0.2f, 0}, shirt);
        Limb(shoulder, "Dancer Elbow" + s, {0, -0.4f, 0}, "Dancer Forearm" + s, {0.12f, 0.38f, 0.12f}, {0, -0.19f, 0}, skin);
        engine::Object& hip = Limb(body, "Dancer Hip" + s, {0.14f * x, -0.37f, 0}, "Dancer Thigh" + s,
                                   {0.19f, 0.46f, 0.19f}, {0, -0.23f, 0}, trousers);
        Limb(hip, "Dancer Knee" + s, {0, -0.46f, 0}, "Dancer Shin" + s, {0.17f, 0.46f, 0.17f}, {0, -0.23f, 0}, trousers);
    }
    return figure;
}

// A dance of two bars at 120 bpm: the body sways and twists, the arms pump in turn, the knees
// bounce on every beat. The idle stance breathes and shifts its weight now and then.
void AddStates(engine::Animator& anim) {
    using engine::JointTrack;
    anim.AddState({"Dance1", 2.0,
                   {
                       JointTrack{"Dancer Body", {{0, {0, -14, 5}}, {0.5, {0, 0, 0}}, {1, {0, 14, -5}}, {1.5, {0, 0, 0}}}},
                       JointTrack{"Dancer Neck", {{0, {-8, 10, 0}}, {0.25, {8, 0, 0}}, {0.5, {-8, -10, 0}}, {0.75, {8, 0, 0}},
                                                  {1, {-8, 10, 0}}, {1.25, {8, 0, 0}}, {1.5, {-8, -10, 0}}, {1.75, {8, 0, 0}}}},
                       JointTrack{"Dancer Shoulder L", {{0, {150, 0, -20}}, {0.5, {20, 0, -40}}, {1, {-30, 0, -15}}, {1.5, {20, 0, -40}}}},
                       JointTrack{"Dancer Elbow L", {{0, {20, 0, 0}}, {0.5, {90, 0, 0}}, {1, {40, 0, 0}}, {1.5, {90, 0, 0}}}},
                       JointTrack{"Dancer Shoulder R", {{0, {-30, 0, 15}}, {0.5, {20, 0, 40}}, {1, {150, 0, 20}}, {1.5, {20, 0, 40}}}},
                       JointTrack{"Dancer Elbow R", {{0, {40, 0, 0}}, {0.5, {90, 0, 0}}, {1, {20, 0, 0}}, {1.5, {90, 0, 0}}}},
                       JointTrack{"Dancer Hip L", {{0, {25, 0, -6}}, {0.25, {5, 0, -3}}, {0.5, {25, 0, -6}}, {0.75, {5, 0, -3}},
                                                   {1, {10, 0, -2}}, {1.25, {0, 0, 0}}, {1.5, {10, 0, -2}}, {1.75, {0, 0, 0}}}},
                       JointTrack{"Dancer Knee L", {{0, {-40, 0, 0}}, {0.25, {-10, 0, 0}}, {0.5, {-40, 0, 0}}, {0.75, {-10, 0, 0}},
                                                    {1, {-15, 0, 0}}, {1.25, {0, 0, 0}}, {1.5, {-15, 0, 0}}, {1.75, {0, 0, 0}}}},
                       JointTrack{"Dancer Hip R", {{0, {10, 0, 2}}, {0.25, {0, 0, 0}}, {0.5, {10, 0, 2}}, {0.75, {0, 0, 0}},
                                                   {1, {25, 0, 6}}, {1.25, {5, 0, 3}}, {1.5, {25, 0, 6}}, {1.75, {5, 0, 3}}}},
                       JointTrack{"Dancer Knee R", {{0, {-15, 0, 0}}, {0.25, {0, 0, 0}}, {0.5, {-15, 0, 0}}, {0.75, {0, 0, 0}},
                                                    {1, {-40, 0, 0}}, {1.25, {-10, 0, 0}}, {1.5, {-40, 0, 0}}, {1.75, {-10, 0, 0}}}},
                   }});
    anim.AddState({"Idle", 4.0,
                   {
                       JointTrack{"Dancer Body", {{0, {0, 0, 0}}, {2, {2, 0, 2}}}},
                       JointTrack{"Dancer Neck", {{0, {0, 0, 0}}, {1, {-4, 6, 0}}, {2.5, {3, -4, 0}}}},
                       JointTrack{"Dancer Shoulder L", {{0, {0, 0, -6}}, {2, {-4, 0, -9}}}},
                       JointTrack{"Dancer Elbow L", {{0, {8, 0, 0}}, {2, {14, 0, 0}}}},
                       JointTrack{"Dancer Shoulder R", {{0, {0, 0, 6}}, {2, {-4, 0, 9}}}},
                       JointTrack{"Dancer Elbow R", {{0, {8, 0, 0}}, {2, {14, 0, 0}}}},
                       JointTrack{"Dancer Hip L", {{0, {0, 0, -2}}, {2, {3, 0, -3}}}},
                       JointTrack{"Dancer Knee L", {{0, {-2, 0, 0}}, {2, {-6, 0, 0}}}},
                       JointTrack{"Dancer Hip R", {{0, {0, 0, 2}}, {2, {0, 0, 2}}}},
                   }});
}

}  // namespace

void BuildDancer(engine::Runtime& rt, engine::Object& controls, engine::Vec2 at, Screen& s) {
    // The scene's camera, made with the 3D windows; a screen without them gets one of its own.
    const engine::Camera* cam = engine::Camera::Main(rt);
    if (!cam) cam = &rt.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::Object& figure = BuildFigure(rt);
    engine::Animator& anim = figure.AddComponent<engine::Animator>();
    AddStates(anim);
    Dancer& dancer = figure.AddComponent<Dancer>();
    dancer.anim = &anim;
    figure.SetActive(false);  // until it is switched on

    Dance& dance = rt.CreateObject("Dance").AddComponent<Dance>();
    dance.dancer = {&dancer};
    dance.initPos = cam->ScreenToWorldPoint({kStandAt.x, kStandAt.y, kStandDepth});
    dance.gc = s.gc;
    s.dance = &dance;

    engine::Toggle& on = engine::MakeToggle(controls, "Dancer Switch", {at.x, at.y + 44, 124, 40}, "Dancer");
    if (auto* label = on.GetObject().FindDescendant("Label")) {
        label->GetComponent<engine::Text>()->SetFontSize(20);
        label->GetComponent<engine::Text>()->SetColor(kLabel);  // light on the window, as the other toggles
    }
    on.OnValueChanged().AddListener([&dance](bool x) { dance.OnOff(x); });
    auto button = [&](const std::string& name, float x, float width, const std::string& label) -> engine::Button& {
        engine::Button& b = engine::MakeButton(controls, name, {at.x + x, at.y + 44, width, 40}, label);
        if (auto* t = b.GetObject().GetComponentInChildren<engine::Text>()) t->SetFontSize(19);
        return b;
    };
    button("Dancer Dance", 128, 84, "Dance").OnClick().AddListener([&dance] { dance.StartDance(); });
    button("Dancer Idle", 216, 68, "Idle").OnClick().AddListener([&dance] { dance.Idle(); });
    Label(controls, "Dancer Turn Label", {at.x, at.y, 64, 40}, "Turn", 20);
    engine::Slider& turn = engine::MakeSlider(controls, "Dancer Turn", {at.x + 68, at.y + 6, 150, 28}, -180, 180, 0, true);
    engine::Text& shown = Label(controls, "Dancer Turn Value", {at.x + 226, at.y, 58, 40}, "0°", 20, kDim);
    turn.OnValueChanged().AddListener([&dance, &shown](float v) {
        dance.Rotate(v);
        shown.SetText(engine::FormatFixed(v, 0) + "°");
    });
}

}  // namespace screen
