/*
 * Resets the kit's shared texts and switches to their defaults and overlays texts from a map, both
 * on one instance built at first use.
 */
#include "protection/common_config.h"

namespace com::tavrin::kvguard {

CommonConfig& CommonConfig::getInstance() {
    static CommonConfig INSTANCE;
    return INSTANCE;
}

void CommonConfig::Reset() {
    // Assigning a fresh object keeps the instance's address, so references already taken from
    // getInstance() stay valid and see the defaults.
    getInstance() = CommonConfig();
    // A static member is outside that assignment, so it is reset by hand.
    bundleId = "com.abc.def";
}

void CommonConfig::updateFromMaps(const std::map<std::string, std::string>* map) {
    if (!map) return;
    // Keys must match these names exactly; a new text field needs its own row here to be
    // replaceable.
    std::pair<const char*, std::string*> fields[] = {
        {"mentionMessage", &mentionMessage},       {"unidentifyMessage", &unidentifyMessage},
        {"strictLoginMessage", &strictLoginMessage}, {"denyLoginMessage", &denyLoginMessage},
        {"strictRemainMessage", &strictRemainMessage}, {"strictLimitMessage", &strictLimitMessage},
        {"payLimitUnidentify", &payLimitUnidentify}, {"payLimitDay8", &payLimitDay8},
        {"payLimitDay15", &payLimitDay15},         {"payLimitDay17", &payLimitDay17},
        {"payLimitMonth15", &payLimitMonth15},     {"payLimitMonth17", &payLimitMonth17},
        {"mentionTitle", &mentionTitle},           {"mentionTitle2", &mentionTitle2},
    };
    // A missing key keeps the current text, while an empty value replaces it.
    for (auto& [name, field] : fields)
        if (auto it = map->find(name); it != map->end()) *field = it->second;
}

}  // namespace com::tavrin::kvguard
