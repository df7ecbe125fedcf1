/*
 * Ties an options toggle to two-player mode: the base Toggle runs first, and the value it leaves
 * picks the command.
 */
#include "player/multiplayer/options_element_multiplayer.h"

#include "player/multiplayer/multiplayer.h"

void OptionsElement_Multiplayer::Toggle() {
    OptionsElement_Toggle::Toggle();
    if (_toggleIsActive)
        Multiplayer::BeginMultiplayer();
    else
        Multiplayer::EndMultiplayer();
}

void OptionsElement_Multiplayer::Start() {
    OptionsElement_Toggle::Start();
    if (_toggleIsActive != Multiplayer::multiplayer()) Toggle();
}
