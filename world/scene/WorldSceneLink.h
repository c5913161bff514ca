// What the game core asks of the current world scene. The world scenes are
// built above the world state, so the current one registers itself here
// (through SetMainScene) and the game core reaches it only through this.
#pragma once

class CMvCharacter;

class IWorldSceneLink
{
public:
    virtual ~IWorldSceneLink() {}
    // Non-zero while the scene holds the world's input for itself.
    virtual BOOL IsSceneBusy() const = 0;
    // The character's models join or leave the scene's character-model table;
    // FALSE where the scene keeps none.
    virtual BOOL AddCharacterModel(CMvCharacter* character) = 0;
    virtual BOOL RemoveCharacterModel(int id) = 0;
    // The character's ground object (its fix model) joins or leaves the scene.
    virtual void AttachCharacterObject(CMvCharacter* character) = 0;
    virtual void DetachCharacterObject(int id) = 0;
    // The name plate shown for the character goes.
    virtual void RemoveShownName(int id) = 0;
};

// NULL outside the world scenes.
IWorldSceneLink* GetWorldSceneLink();
void SetWorldSceneLink(IWorldSceneLink* link);
