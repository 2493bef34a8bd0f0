#include "shelter/main_scene.h"

#include "shelter/shelter_screen.h"
#include "ui_Main.h"

ShelterScreen* load_main_scene(QWidget* main_screen) {
    Ui::Main scene;
    scene.setupUi(main_screen);
    auto* shelter = main_screen->findChild<ShelterScreen*>(QStringLiteral("ShelterScreen"));
    if (shelter) shelter->enter_scene();
    return shelter;
}
