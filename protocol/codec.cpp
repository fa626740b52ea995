/*
 * Passes finished documents on: ServerManager takes those for the screens, ClientManager the
 * requests.
 */
#include "protocol/codec.h"

#include "core/adapter_client_server.h"

void sendToClient(const MessageDocument& document) {
    ServerManager::getInstance()->sendMessage(document);
}

void sendToServer(const MessageDocument& document) {
    ClientManager::getInstance()->sendMessage(document);
}
