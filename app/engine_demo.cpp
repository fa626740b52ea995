// A window showing the engine at work on the game's own pictures: cards (sprites of the card
// sheet, faces built of their layers) turning and fading, a title, a button that sets off the
// table's burst of sparks (a particle effect) and counts its presses, and a list that the mouse
// scrolls. Escape (the back key) or closing the window ends it.
//
// Run from the repository's root, so that the assets are found under "assets/" (or set
// TL_ASSET_ROOT):  build/app/engine_demo

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/media/font_cache.h"
#include "engine/particle_system.h"
#include "engine/render/desktop_window.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Vec2;

// A card of the card sheet: its first frame (the blank face, or the back) with the face's layers
// on it, each as large as the face and laid at its lower left corner.
eng::Sprite* card(const std::vector<std::string>& layers) {
    const std::string sheet = "plist/ImageCard2/";
    eng::Sprite* face = eng::Sprite::createWithSpriteFrameName(sheet + layers.front());
    if (!face) {
        return nullptr;  // the media log says why
    }
    for (std::size_t i = 1; i < layers.size(); ++i) {
        if (eng::Sprite* layer = eng::Sprite::createWithSpriteFrameName(sheet + layers[i])) {
            layer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            face->addChild(layer);
        }
    }
    return face;
}

eng::Scene* makeScene() {
    auto* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("plist/SpriteSheetCard2.plist");
    frames->addSpriteFramesWithFile("ui/SpriteSheetCommon.plist");

    eng::Scene* scene = eng::Scene::create();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    scene->addChild(eng::LayerColor::create(Color4B(18, 70, 48, 255)), -1);

    auto* title =
        eng::Label::createWithSystemFont("Tiến lên: the engine at work", "DejaVuSans.ttf", 34);
    title->setPosition(window.width / 2, window.height - 50);
    scene->addChild(title);

    // Five cards fanned out, each turning to and fro, the middle one fading in and out.
    const std::vector<std::vector<std::string>> hand = {
        {"front.png", "rank_2_black.png", "rank_2_black_down.png", "suit_spade.png",
         "suit_spade_down.png", "big_spade.png"},
        {"front.png", "rank_10_red.png", "rank_10_red_down.png", "suit_diamond.png",
         "suit_diamond_down.png", "big_diamond.png"},
        {"back1.png"},
        {"front.png", "rank_K_black.png", "rank_K_black_down.png", "suit_spade.png",
         "suit_spade_down.png", "court_K_spade.png"},
        {"front.png", "rank_A_red.png", "rank_A_red_down.png", "suit_heart.png",
         "suit_heart_down.png", "big_heart.png"},
    };
    for (std::size_t i = 0; i < hand.size(); ++i) {
        eng::Sprite* sprite = card(hand[i]);
        if (!sprite) {
            continue;
        }
        const float offset = static_cast<float>(i) - 2.0f;
        sprite->setCascadeOpacityEnabled(true);
        sprite->setPosition(380.0f + offset * 80.0f, 370.0f - std::abs(offset) * 8.0f);
        sprite->setRotation(offset * 10.0f);
        sprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::EaseSineOut::create(eng::RotateBy::create(1.2f, 8.0f)),
                                   eng::EaseSineOut::create(eng::RotateBy::create(1.2f, -8.0f))})));
        if (i == 2) {
            sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::FadeTo::create(1.0f, 90), eng::FadeTo::create(1.0f, 255)})));
        }
        scene->addChild(sprite);
    }

    auto* sparks = eng::ParticleSystem::create("particle/test3.plist");
    sparks->setPosition(380, 170);
    sparks->stopSystem();
    scene->addChild(sparks, 5);

    auto* counter = eng::Label::createWithSystemFont("Pressed 0 times", "DejaVuSans.ttf", 20);
    counter->setPosition(380, 90);
    scene->addChild(counter);

    auto* button = eng::ui::Button::create("ui/ImagesCommon/button_2.png",
                                           "ui/ImagesCommon/button_2_click.png", "",
                                           eng::ui::TextureResType::PLIST);
    if (button) {
        button->setPosition(Vec2(380, 150));
        button->setPressedActionEnabled(true);
        auto* caption = eng::ui::Text::create("Burst", "DejaVuSans.ttf", 26);
        caption->setName("Label");
        caption->setTextColor(Color4B(60, 30, 0, 255));
        const eng::Size size = button->getContentSize();
        caption->setPosition(Vec2(size.width / 2, size.height / 2));
        button->addChild(caption);
        auto presses = std::make_shared<int>(0);
        button->addClickEventListener([sparks, counter, presses](eng::Ref*) {
            ++*presses;
            counter->setString("Pressed " + std::to_string(*presses) +
                               (*presses == 1 ? " time" : " times"));
            sparks->resetSystem();
        });
        scene->addChild(button);
    }

    // A list of twenty rows, dragged with the mouse.
    auto* list = eng::ui::ListView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(eng::Size(220, 380));
    list->setPosition(Vec2(window.width - 260, 90));
    list->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    list->setBackGroundColor(Color3B(10, 40, 28));
    list->setBackGroundColorOpacity(200);
    list->setItemsMargin(6);
    list->setGravity(eng::ui::ListView::Gravity::CENTER_HORIZONTAL);
    list->setBounceEnabled(true);
    for (int i = 1; i <= 20; ++i) {
        auto* row = eng::ui::Text::create("Table " + std::to_string(i), "DejaVuSans.ttf", 22);
        row->setTextColor(i % 2 ? Color4B(255, 230, 150, 255) : Color4B(200, 230, 255, 255));
        row->setTouchEnabled(true);
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);

    // The back key ends the program.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::KEY_BACK) {
            eng::Director::getInstance()->end();
        }
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, scene);
    return scene;
}

}  // namespace

int main() {
    eng::DesktopWindow window;
    if (!window.open("Tiến lên engine demo", 960, 640)) {
        std::fprintf(stderr, "engine_demo: no window can be opened (is there a display?)\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(makeScene());
    window.run();
    window.close();
    eng::Director::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::FontCache::destroyInstance();
    return 0;
}
