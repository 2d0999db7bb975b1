/*
 * Keeps an object's id, type pointer and placement, and derives its model matrix on demand from
 * position, type matrix and scale. The octree link runs both ways: the entity points to its item
 * and the item back to the entity, and setSpoctreeDataitem and the destructor keep that back
 * pointer from outliving the link.
 */
#include "World/Entity.h"

#include "Kit/Utils/Log.h"
#include "World/EntityType.h"
#include "World/SPOctreeData.h"
#include "World/SPOctreeNode.h"

// Ids start at 1 because both constructors pre-increment.
int Entity::sNextID = 0;

Entity::Entity(EntityType* type, const glm::mat4& positionMatrix)
    : mId(++sNextID), mEntityType(type), mPositionMatrix(positionMatrix)
{
}

Entity::Entity(const Entity& other, bool quiet)
    : mId(++sNextID), mEntityType(other.mEntityType), mPositionMatrix(other.mPositionMatrix),
      mScale(other.mScale), mRotationAxis(0.0f)
{
    if (!quiet)
        Kit::Utils::debug() << "Don't call me directly!" << std::endl;
}

Entity::~Entity()
{
    // The member is cleared first and the item's back pointer nulled before the node erases the
    // item, so the erasure finds no link to this entity.
    SPOctree::SPOctreeData* item = mSpoctreeDataitem;
    mSpoctreeDataitem = nullptr;
    if (!item)
        return;
    item->mEntity = nullptr;
    if (item->mNode)
        item->mNode->eraseItem(item);
}

void Entity::update(float /*seconds*/) {}

glm::vec3 Entity::getPositionVector() const
{
    return glm::vec3(mPositionMatrix[3]);
}

glm::mat4& Entity::getPositionMatrix()
{
    return mPositionMatrix;
}

void Entity::setPositionMatrix(glm::mat4 matrix)
{
    mPositionMatrix = matrix;
}

glm::mat4 Entity::getModelMatrix() const
{
    glm::mat4 m = mEntityType ? mPositionMatrix * mEntityType->modelMatrix : mPositionMatrix;
    // Scaling the first three columns equals multiplying by diag(scale, 1) on the right; scale (2,
    // 1, 1) doubles only the model x axis.
    m[0] *= mScale.x;
    m[1] *= mScale.y;
    m[2] *= mScale.z;
    return m;
}

glm::vec3 Entity::getScale() const
{
    return mScale;
}

void Entity::setScale(const glm::vec3& scale)
{
    mScale = scale;
}

void Entity::setMatrix(const glm::mat4& matrix)
{
    mPositionMatrix = matrix;
}

EntityType* Entity::getEntityType() const
{
    return mEntityType;
}

SPOctree::SPOctreeData* Entity::getSpoctreeDataitem() const
{
    return mSpoctreeDataitem;
}

void Entity::setSpoctreeDataitem(SPOctree::SPOctreeData* item)
{
    if (mSpoctreeDataitem && mSpoctreeDataitem != item && mSpoctreeDataitem->mEntity == this)
        mSpoctreeDataitem->mEntity = nullptr;
    mSpoctreeDataitem = item;
}

std::unique_ptr<Entity> Entity::getCopyForAnimation() const
{
    return std::make_unique<Entity>(*this, true);
}
