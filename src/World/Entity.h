#pragma once

#include "World/SPOctree.h"

#include <glm/glm.hpp>

#include <memory>

class EntityType;

// Any object that stands in the race world. It points to its type (not owned)
// and keeps its own placement: a position matrix in the frame convention of the
// tracks (side, up, minus forward, position), a scale along its model axes, a
// display spin, and the octree item through which its chunk finds it.
//
// Once an octree item is set, the entity owns it: destroying the entity takes the
// item out of its octree node.
class Entity
{
public:
    Entity(EntityType* type, const glm::mat4& positionMatrix);
    // A copy with a new id, the same type, position and scale, no octree item and
    // no spin. Unless quiet, it says on the debug channel that it should not be used.
    Entity(const Entity& other, bool quiet = false);
    Entity& operator=(const Entity&) = delete;

    virtual ~Entity();
    virtual void update(float seconds);
    virtual glm::vec3 getPositionVector() const;
    virtual glm::mat4& getPositionMatrix();
    virtual void setPositionMatrix(glm::mat4 matrix);
    // position x type model matrix x diag(scale, 1).
    virtual glm::mat4 getModelMatrix() const;
    virtual glm::vec3 getScale() const;
    virtual void setScale(const glm::vec3& scale);
    virtual void setMatrix(const glm::mat4& matrix);
    virtual EntityType* getEntityType() const;
    virtual SPOctree::SPOctreeData* getSpoctreeDataitem() const;
    // Stores the item. A previous item is not released, but it stops naming this entity.
    virtual void setSpoctreeDataitem(SPOctree::SPOctreeData* item);
    // A plain entity copied quietly, owned by the caller.
    virtual std::unique_ptr<Entity> getCopyForAnimation() const;

    int getId() const { return mId; }
    float getRotationSpeed() const { return mRotationSpeed; }
    void setRotationSpeed(float degreesPerSecond) { mRotationSpeed = degreesPerSecond; }
    const glm::vec3& getRotationAxis() const { return mRotationAxis; }
    void setRotationAxis(const glm::vec3& axis) { mRotationAxis = axis; }

    // The last id handed out; the next entity gets one more.
    static int sNextID;

protected:
    int mId;
    EntityType* mEntityType;
    glm::mat4 mPositionMatrix;
    glm::vec3 mScale{1.0f, 1.0f, 1.0f};
    SPOctree::SPOctreeData* mSpoctreeDataitem = nullptr;
    float mRotationSpeed = 0.0f;
    glm::vec3 mRotationAxis{1.0f, 0.0f, 0.0f};
};
