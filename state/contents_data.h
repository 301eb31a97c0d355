#pragma once
// The content document (secure-store key "ContentsData") and the map document ("Map"),
// class-wide, each loaded on first read and kept for the run.
#include "base/json_node.h"

namespace vorn {

class ContentsData {
public:
    // Loaded on first read; still empty (and tried again next time) when there is no text.
    static JsonNode json();
    // Replaces the in-memory copy only; the empty reference makes the next read load again.
    static void setJson(JsonNode document);
    static JsonNode jsonMap();
    static void setJsonMap(JsonNode document);

    // 0 when there is no document or `alwaysReloadContents` is on.
    static int version();
    static int mapVersion();

    // Sections; the empty reference when missing.
    static JsonNode commonParams() { return json()["commonParams"]; }
    static JsonNode parties() { return json()["parties"]; }
    static JsonNode defaults() { return json()["defaults"]; }
    static JsonNode HQ() { return json()["HQ"]; }
    static JsonNode leaders() { return json()["leaders"]; }
    static JsonNode cities() { return jsonMap()["cities"]; }
    static JsonNode visit() { return json()["miniGames"]["visit"]; }
    static JsonNode meeting() { return json()["miniGames"]["meeting"]; }
    static JsonNode penalty() { return json()["miniGames"]["penalty"]; }
    static JsonNode TV() { return json()["miniGames"]["TV"]; }
    static JsonNode Law() { return json()["miniGames"]["law"]; }
    static JsonNode board() { return json()["miniGames"]["board"]; }

private:
    static JsonNode mJson;
    static JsonNode mJsonMap;
};

}  // namespace vorn
