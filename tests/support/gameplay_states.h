#pragma once

#include <string>

#include "story/conversations/conversation.h"

namespace engine {
class GameObject;
}

class Actor_Conversation;
class Actor_DeathReset;
class Actor_Dodge;
class Actor_FireShoot;
class Actor_FreeRunning;
class Actor_HealthAndDeath;
class Actor_HeavyPickUp;
class Actor_LedgeGrab;
class Actor_Teleport;
class Actor_Transformation;
class FreeRunElement;
class HeavyPickUp;
class ThrumPuzzle;

// Gameplay states for the tests of the behaviours that read them, each reached through the
// behaviour that owns it: a conversation run by the conversation system, a death through the die
// path, a downing through the death reset, a teleport through its routine, a dash through the
// dodge, the form wheel through its button, a lift through the lifting routines, a fire stream
// through the fire form's own start, free running through a jump onto an element, a ledge grab
// through its own check against a small ledge, the world scene through a world-scene change. A
// test then sees only states gameplay can produce, with the events and side effects that come with
// them.
//
// Helpers that must let frames pass step the current runtime at the test fixture's frame (0.02 s).
namespace veyran::testing {

// ---- Conversations --------------------------------------------------------------------------------
// Runs a conversation of `type` that holds the actor until it is stopped: no fades, no forced form,
// no speaker alignment, no conversation camera. A gameplay-stopping type (MissionDialogue, Cutscene)
// takes the actor at once; a lighter one joins its actors a frame after it starts, so this steps
// that frame. Returns the running conversation.
Conversation* StartConversation(
    Actor_Conversation& actor,
    Conversation::ConversationType type = Conversation::ConversationType::MissionDialogue);
// Stops the actor's current conversation through the conversation itself; nothing without one.
void StopConversation(Actor_Conversation& actor);
// Ends the current node of a running conversation from outside, as its own end does (a line closed,
// a wait run out), and steps the frame in which the runner moves on along its exit: the next node is
// started and announced, as in play. Returns the new current node; none when the run ended.
ConversationAction* AdvanceConversation(Conversation& conversation);
// For tables of states: starts a conversation of `type` (on), or stops the current one and steps
// past the character-input block the end of a gameplay-stopping one leaves (off), so that the next
// press counts.
void SetConversing(Actor_Conversation& actor, bool on,
                   Conversation::ConversationType type = Conversation::ConversationType::MissionDialogue);

// ---- Death ----------------------------------------------------------------------------------------
// Dies through the die path: health 0, dead, the die event (and whatever listens to it).
void Kill(Actor_HealthAndDeath& health);
// For tables of states: dies (on) or is revived at full health (off).
void SetDead(Actor_HealthAndDeath& health, bool on);

// Kills a player through the die path and steps the frames his death reset takes to put him down
// (it does while another player lives, or while no death manager counts the players).
void Down(Actor_DeathReset& deathReset);
// For tables of states: downs him (on) or revives him at full health (off), which gets him up.
void SetDowned(Actor_DeathReset& deathReset, bool on);

// ---- Teleport -------------------------------------------------------------------------------------
// Starts a teleport of the actor onto his own position and facing; `teleporting` holds from here
// until the routine has switched everything back on (two frames with no region loading).
void StartTeleport(Actor_Teleport& teleport);
// Steps frames until the running teleport has ended.
void FinishTeleport(Actor_Teleport& teleport);
// Teleports him in place again each time the last teleport has ended, for `seconds` of frames, so
// that every frame's update sees him teleporting: a teleport held as long as one that waits for
// slow regions. The last teleport is still running on return.
void KeepTeleporting(Actor_Teleport& teleport, float seconds);
// For tables of states: starts a teleport (on) or lets the running one end (off).
void SetTeleporting(Actor_Teleport& teleport, bool on);

// ---- Puzzle room ----------------------------------------------------------------------------------
// Creates a bare puzzle room (a controller on its own object) and steps the frame in which it
// starts, which makes it the current room. Returns it.
ThrumPuzzle* EnterPuzzleRoom();
// Destroys the current room's object and steps the frame at whose end it goes.
void LeavePuzzleRoom();

// ---- Dodge ----------------------------------------------------------------------------------------
// Starts a dash in place lasting `seconds` (the dodge's length is set to it, its force to 0): the
// dodge says frame by frame whether it dashes.
void StartDodge(Actor_Dodge& dodge, float seconds = 0.4f);
// Steps frames until the dash has run out.
void FinishDodge(Actor_Dodge& dodge);
// For tables of states: starts a dash (on) or lets it run out (off).
void SetDodging(Actor_Dodge& dodge, bool on);

// ---- Form wheel -----------------------------------------------------------------------------------
// Presses the player's wheel button for one frame (the character input must be his own, written
// by the test rather than by a device), which opens or closes the wheel when his transformation
// allows it; the press blocks his character and menu input for a few frames, as in play.
void PressSelectionWheel(Actor_Transformation& transformation);
// Presses the button when the wheel is not already as asked, and checks that it is.
void SetSelectionWheelOpen(Actor_Transformation& transformation, bool open);

// ---- Lifting --------------------------------------------------------------------------------------
// Puts a small rock (0.5 m, 20 kg) a metre ahead of the actor and starts lifting it through the
// lifting routine; `doingAnything` holds from here until it has been put down again.
HeavyPickUp* StartLift(Actor_HeavyPickUp& lift);
// Puts the carried object down (or lets a running lift end first) and steps until no lifting
// routine runs and nothing is held.
void FinishLift(Actor_HeavyPickUp& lift);
// For tables of states: starts a lift (on) or puts the object down (off).
void SetLifting(Actor_HeavyPickUp& lift, bool on);

// ---- Fire stream ----------------------------------------------------------------------------------
// Starts a stream through the fire form's own start, as its button does. Without the button held it
// runs its minimum (Actor_FireShoot::kMinimumShot) and stops by itself; `shooting` holds while it
// runs, and the half second after a shot from here until that long after it ends.
void StartFireShot(Actor_FireShoot& fire);
// Stops a running stream, as letting go of the button does, and steps until the cool-down after it
// has passed, so that nothing waits for the last shot any more. The form's initialisation counts as
// a shot just ended, so this also lets that first half second pass.
void FinishFireShot(Actor_FireShoot& fire);

// ---- Free running ---------------------------------------------------------------------------------
// Puts a free-run element at the actor's feet and makes it the first element of his next run, as a
// jump-on zone he stands in does: a jump press then begins free running on it, from anywhere,
// airborne or not. Returns the element.
FreeRunElement* OfferFreeRunElement(Actor_FreeRunning& freeRunning);
// Offers an element and presses jump on his character input (his own, written by the test) for one
// frame; free running holds from that frame until he drops off.
FreeRunElement* StartFreeRunning(Actor_FreeRunning& freeRunning);

// ---- Ledge grab -----------------------------------------------------------------------------------
// Authors `ledge` on the actor's object while the actor is being built (before it wakes): the
// platform's capsule controller the hop moves the body through (unless the object has one), a yaw
// pivot following the actor with the three casters, and a small hop curve. StartLedgeGrab's ledge
// fits these casters.
void AuthorLedgeGrab(engine::GameObject& object, Actor_LedgeGrab& ledge);
// Lifts the actor half a metre where he stands (so that he is airborne), builds a small ledge just
// ahead of him whose top his casters reach, pushes his move stick forward (his character input,
// written by the test) and steps until the ledge grab's own check starts a grab; the stick is let
// go then. `grabbing` holds for the hop's third of a second, which carries him onto the ledge.
void StartLedgeGrab(Actor_LedgeGrab& ledge);
// Steps until the hop has ended.
void FinishLedgeGrab(Actor_LedgeGrab& ledge);
// For tables of states: starts a grab (on) or lets its hop end (off).
void SetLedgeGrabbing(Actor_LedgeGrab& ledge, bool on);

// ---- World scene ----------------------------------------------------------------------------------
// Changes the world scene to `scene` through region streaming's own change (the fades, the pause,
// joining switched off and on, the swap) and steps until it has ended; the players stay where they
// are. A name the scene catalog lacks is added to it as an empty scene first. Nothing when `scene`
// is the world scene already.
void ChangeWorldScene(const std::string& scene);

}  // namespace veyran::testing
