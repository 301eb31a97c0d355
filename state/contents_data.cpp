/*
 * Loads two JSON documents on demand into class-wide nodes, which the getters hand out and the
 * setters replace. A node that does not exist is the only sign of "not loaded", so the reset hook
 * drops both by storing empty nodes.
 */
#include "state/contents_data.h"

#include "engine/core/reset_registry.h"
#include "state/document_source.h"

namespace vorn {

JsonNode ContentsData::mJson;
JsonNode ContentsData::mJsonMap;

JsonNode ContentsData::json() {
    if (!mJson.exists()) mJson = loadDocument("ContentsData");
    return mJson;
}

void ContentsData::setJson(JsonNode document) { mJson = std::move(document); }

JsonNode ContentsData::jsonMap() {
    if (!mJsonMap.exists()) mJsonMap = loadDocument("Map");
    return mJsonMap;
}

void ContentsData::setJsonMap(JsonNode document) { mJsonMap = std::move(document); }

int ContentsData::version() { return documentVersion(json()); }
int ContentsData::mapVersion() { return documentVersion(jsonMap()); }

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("ContentsData", [] {
    ContentsData::setJson({});
    ContentsData::setJsonMap({});
});
}  // namespace

}  // namespace vorn
