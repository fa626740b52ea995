// The notice about the player's record: repaired after damage, started anew when nothing of it
// could be read, or not saved while its folder cannot be written. The store keeps the condition;
// the lobby shows each one once, as it enters.
#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "engine/base/kv_store.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_scene_tags.h"

namespace {}  // namespace

void LobbyScene::showStoreNotice() {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    const std::optional<eng::KeyValueStore::Condition> condition =
        store ? store->takeNotice() : std::nullopt;
    if (!condition) {
        return;
    }
    int id = text_id::kRecordNotSaved;
    switch (*condition) {
        case eng::KeyValueStore::Condition::Repaired:
            id = text_id::kRecordRepaired;
            break;
        case eng::KeyValueStore::Condition::StartedAnew:
            id = text_id::kRecordStartedAnew;
            break;
        case eng::KeyValueStore::Condition::NotSaved:
        case eng::KeyValueStore::Condition::Sound:
            break;
    }
    if (auto* notice = BoardManager::createNotifyPopup()) {
        notice->initValue(text(id), {});
        // Above the boards the entry's replies open (a new player's welcome gift): the player
        // learns first what became of the record.
        notice->attach(this, lobby_scene::kPopupZ + 1);
    }
}
