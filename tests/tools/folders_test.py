#!/usr/bin/env python3
"""The folder-rule check finds each kind of breach in a small tree, and passes what the rule allows."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check"))
import folders  # noqa: E402

TREE = {
    # Allowed: platform, own folder, others' contracts, system headers.
    "player/Gun.cpp": '#include "player/Gun.h"\n#include "platform/core/Object.h"\n'
                      '#include "population/contract/CharacterLife.h"\n#include <vector>\n',
    "population/contract/CharacterLife.h": '#include "platform/core/Component.h"\n'
                                           '#include "missions/contract/MissionStatics.h"\n',
    # Breaches.
    "player/Combat.cpp": '#include "population/Ped.h"\n',
    "player/Sword.cpp": '#include "Sword.h"\n#include "./Aim.h"\n#include "../population/Ped.h"\n',
    "shell/Menu.cpp": '  #  include <app/Console.h>\n',
    "ads/contract/AdsManagerInstance.h": '#include "ads/AdsManager.h"\n',
    "ads/contract/Helper.cpp": "\n",
    "missions/contract/MissionStatics.h": "\n",
    "missions/MissionStatics.cpp": '#include "missions/contract/MissionStatics.h"\n',
    "platform/core/Engine.cpp": '#include "platform/core/Engine.h"\n#include "economy/Shop.h"\n',
    "economy/CMakeLists.txt": "hc_module(hc_economy SOURCES Shop.cpp\n  DEPS hc_core hc_ui hc_ads)\n",
    "ads/CMakeLists.txt": "hc_module(hc_ads SOURCES AdsManager.cpp DEPS hc_core hc_adsdk)\n",
    # Text look-ups of a type or a static in a gameplay folder (a comment naming one is fine), and the
    # same look-ups where they belong: the console and the content loader.
    "vehicles/EnterCar.cpp": '// ComponentRegistry::instance().find("Taxi") would be a text look-up\n'
                             'auto* t = ComponentRegistry::instance().find("Taxi");\n'
                             'const FieldDesc* f = taxi->type().field("tm");\n'
                             'if (const OpDesc* d = c->type().op("GeneratePassangers")) d->call(*c, {});\n',
    "missions/Return.cpp": 'auto* s = StaticsRegistry :: instance().find("SetPlayerPosition.playerLastPos");\n',
    "missions/MissionsModule.cpp": 'StaticsRegistry::instance().add<MissionsManagerStatics>("MissionsManager");\n',
    "app/Console.cpp": 'auto* t = ComponentRegistry::instance().find(name);\n',
    "platform/content/ContentLoader.cpp": 'auto* t = ComponentRegistry::instance().find(typeName);\n',
}

EXPECTED = {
    "player/Combat.cpp:1",
    "player/Sword.cpp:3",
    "shell/Menu.cpp:1",
    "ads/contract/AdsManagerInstance.h:1",
    "ads/contract/Helper.cpp:1",
    "missions/MissionStatics.cpp:1",
    "platform/core/Engine.cpp:2",
    "economy/CMakeLists.txt:1",
    "vehicles/EnterCar.cpp:2",
    "vehicles/EnterCar.cpp:3",
    "vehicles/EnterCar.cpp:4",
    "missions/Return.cpp:1",
}


class FolderRule(unittest.TestCase):
    def test_finds_every_breach_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in TREE.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            found = folders.check(root)
            self.assertEqual({":".join(b.split(":")[:2]) for b in found}, EXPECTED, "\n".join(found))
            self.assertTrue(any("hc_economy links hc_ads" in b for b in found))


if __name__ == "__main__":
    unittest.main()
