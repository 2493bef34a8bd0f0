// The one seam between the shelter view and its weather presentation: every scene refresh hands
// the weather in view here, and every room switch tells the layers the room. The presentation
// controller ("ShelterWeatherController") and the layers it drives plug in at these two
// functions; until they do, the view keeps the accepted weather id itself, so the room and
// surface pictures still follow the weather in view.

#include "shelter/shelter_screen.h"

QString ShelterScreen::_present_weather(const WeatherDefinitionPtr& weather, bool fireplace_lit,
                                        const QString& building_mode, const QString& gate_mode) {
    last_presentation = {weather ? weather->weather_id : QString(), fireplace_lit, building_mode,
                         gate_mode};
    // Without a weather the presentation keeps what it shows, and so does the picture choice.
    if (weather) applied_weather_id_ = weather->weather_id;
    return applied_weather_id_;
}

void ShelterScreen::_present_room(const QString&) {
    // The exterior threat passer and the interior atmosphere learn the room here.
}
