/*
 * Turns touches on an on-screen arrow into held and released directions in the virtual-input
 * registry, or, while the layout is edited, into movement of the button itself. Pointer events
 * pass through SetDownState and SetUpState, which act only in CanClick, while OnDrag acts only in
 * CanDrag. m_pressed remembers a press not yet let go, and Release ends it when the button is
 * disabled or switched to CanDrag. BuildArrowButtons makes one object per direction from the
 * configuration and ties its image, animator and button together.
 */
#include "ui/ingame/ArrowButton.h"

#include <map>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/hero/MyInput.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"

using namespace engine;

const char* ArrowButton::NameOf(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return MyInput::kLeft;
        case Direction::Right:
            return MyInput::kRight;
        case Direction::Up:
            return MyInput::kUp;
        case Direction::Down:
            return MyInput::kDown;
    }
    return MyInput::kNone;
}

void ArrowButton::Start() {
    if (!GameStorage::DidStoreArrowBtnPos(m_portrait)) return;  // the scene's places stay
    if (RectTransform* rt = m_rectTransform.Get())
        rt->anchoredPosition = GameStorage::GetArrowBtnPos(int(m_direction), m_portrait);
}

void ArrowButton::OnDisable() {
    Release();
}

void ArrowButton::SetState(State state) {
    // SetUpState ignores a pointer-up that arrives in CanDrag, so a press still held has to be let
    // go here or its direction would stay down.
    if (state == State::CanDrag) Release();
    m_state = state;
}

VirtualInput* ArrowButton::Registry() {
    VirtualInput* registry = runtime().FindModule<VirtualInput>();
    // The source id is drawn once, by the first press or release that finds a registry, and then
    // kept, so that a press and its release carry the same id.
    if (registry && m_source == 0) m_source = registry->NewSourceId();
    return registry;
}

void ArrowButton::SetDownState() {
    if (m_state != State::CanClick) return;
    if (Animator* anim = m_animator.Get()) anim->SetTrigger("Pressed");
    if (VirtualInput* registry = Registry()) registry->SetButtonDown(Name, m_source);
    m_pressed = true;
}

void ArrowButton::SetUpState() {
    if (m_state != State::CanClick) return;
    if (Animator* anim = m_animator.Get()) anim->SetTrigger("Normal");
    if (VirtualInput* registry = Registry()) registry->SetButtonUp(Name, m_source);
    m_pressed = false;
}

void ArrowButton::Release() {
    if (!m_pressed) return;
    m_pressed = false;
    if (Animator* anim = m_animator.Get()) anim->SetTrigger("Normal");
    // Asks for the module directly and not through Registry(), because a release needs only the id
    // its press used and has no reason to draw a new one.
    if (VirtualInput* registry = runtime().FindModule<VirtualInput>())
        registry->ReleaseSource(m_source);
}

void ArrowButton::OnPointerDown(PointerEventData&) {
    SetDownState();
}

void ArrowButton::OnPointerUp(PointerEventData&) {
    SetUpState();
}

void ArrowButton::OnDrag(PointerEventData& event) {
    if (m_state != State::CanDrag) return;
    RectTransform* rt = m_rectTransform.Get();
    if (!rt) return;
    // Pointer movement is in screen pixels and anchoredPosition in canvas units: at a scale of
    // 1.5, a delta of (30, 15) moves the button by (20, 10).
    const float scale = rt->LossyScale().x;
    if (scale == 0.f) return;  // a collapsed canvas: nothing sensible to move by
    rt->anchoredPosition += event.delta / scale;
}

void ArrowButton::StorePos() const {
    if (const RectTransform* rt = m_rectTransform.Get())
        GameStorage::SetArrowBtnPos(int(m_direction), rt->anchoredPosition, m_portrait);
}

// --- Builder ----------------------------------------------------------------------------------

namespace {

// The normal and pressed pictures of a direction, from the atlas set "arrow_buttons".
std::pair<SpritePtr, SpritePtr> ArrowSprites(const ConfigReader& c, const SpriteAtlas& atlas,
                                             const std::string& name) {
    const std::string set = c.String("spriteSet");
    std::vector<std::string> names = atlas.SetValueList(set, name);
    // The count is tested first, so names[0] and names[1] are read only when both exist; a list of
    // one or three names is refused as well.
    if (names.size() != 2 || !atlas.Has(names[0]) || !atlas.Has(names[1]))
        c.Fail("spriteSet",
               "the atlas set \"" + set + "\" has no [normal, pressed] sprites for " + name);
    return {atlas.Get(names[0]), atlas.Get(names[1])};
}

AnimatorDef PressDefinition(const SpritePtr& normal, const SpritePtr& pressed) {
    AnimatorDef def;
    // Each state's single frame is the name of a sprite, which the onFrame callback set in
    // BuildArrowButtons looks up to choose the picture.
    def.states = {{"Normal", {normal->Name()}, 1.f, false, true},
                  {"Pressed", {pressed->Name()}, 1.f, false, true}};
    def.transitions = {
        {AnimatorTransitionDef::kAnyState,
         "Pressed",
         {{AnimatorCondition::Kind::Trigger, "Pressed"}}},
        {AnimatorTransitionDef::kAnyState,
         "Normal",
         {{AnimatorCondition::Kind::Trigger, "Normal"}}},
    };
    // The buttons are pressed while the game is paused too (presses still put the hero on a
    // cell centre), so the pictures follow on real time.
    def.unscaledTime = true;
    return def;
}

}  // namespace

void BuildArrowButtons(GameObject& holder, const ConfigReader& config, const SpriteAtlas& atlas) {
    const Vec2 size = config.Size("size", config_limits::kMaxScreenUnits);
    const ConfigReader places = config.Object("buttons");
    for (ArrowButton::Direction dir : {ArrowButton::Direction::Left, ArrowButton::Direction::Right,
                                       ArrowButton::Direction::Up, ArrowButton::Direction::Down}) {
        // This one name is the key in the configuration, the lookup value in the atlas set and the
        // name reported to the registry, so all three must be spelled alike.
        const std::string name = ArrowButton::NameOf(dir);
        const ConfigReader place = places.Object(name);
        const Vec2 anchor = place.Pair("anchor", 0.f, 1.f);
        const Vec2 position =
            place.Pair("position", -config_limits::kMaxScreenUnits, config_limits::kMaxScreenUnits);
        auto [normal, pressed] = ArrowSprites(config, atlas, name);

        RectTransform& rt = CreateUIObject(holder, "Arrow" + name);
        rt.Place(anchor, position, size);
        UIImage& image = rt.gameObject().AddComponent<UIImage>([&](UIImage& i) {
            i.sprite = normal;
            i.preserveAspect = true;
        });
        // The callback outlives this pass of the loop, so it holds the map through a shared
        // pointer and the image through a Ref, and does nothing once the image is gone.
        auto frames = std::make_shared<std::map<std::string, SpritePtr>>(
            std::map<std::string, SpritePtr>{{normal->Name(), normal}, {pressed->Name(), pressed}});
        Ref<UIImage> imageRef = &image;
        Animator& anim = rt.gameObject().AddComponent<Animator>([&](Animator& a) {
            a.definition = PressDefinition(normal, pressed);
            a.onFrame = [imageRef, frames](const std::string& frame) {
                auto it = frames->find(frame);
                if (UIImage* img = imageRef.Get(); img && it != frames->end())
                    img->sprite = it->second;
            };
        });
        rt.gameObject().AddComponent<ArrowButton>([&](ArrowButton& b) {
            b.Name = name;
            b.m_direction = dir;
            b.m_animator = &anim;
            b.m_rectTransform = &rt;
        });
    }
}
