#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Chunk;
class Entity;
class Lane;

// One piece of the race course: a smooth curve given by control values (six per
// control point: position x, y, z, then up x, y, z), resampled at steps of one
// world unit into a polyline of frames, with a row of parallel lanes along it.
//
// A frame is a 4x4 matrix whose columns are side, up, minus forward and position;
// side = forward x up. Control positions are relative to the end point of the
// previous chunk's last track (absolute in the first chunk).
//
// The track owns its lanes; the chunk owns the track.
class Track
{
public:
    Track(Chunk* chunk, const std::vector<float>& splineValues, unsigned int laneCount,
          const std::vector<unsigned int>& colors, bool isConnector);
    ~Track();

    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Rebuilds the frames, deltas, length and resolution from control values.
    void generatePolyline(const std::vector<float>& values);
    // Creates the lanes (once, from the constructor).
    void generateLanes(const std::vector<unsigned int>& colors);

    // The frame at t in [0, 1], interpolated between the two nearest frames.
    glm::mat4 sampleAt(float t);
    // A copy of frame i; the identity (and a warning) for an index outside the frames.
    glm::mat4 getSample(int i) const;
    // Position x, y, z and up x, y, z of the last frame.
    std::vector<float> getEnd() const;

    unsigned int getPolylineResolution() const { return mPolylineResolution; }
    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    int getLevel() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }
    float getHelixSize() const { return mHelixSize; }
    void setHelixSize(float size) { mHelixSize = size; }

    Chunk* getChunk() const { return mChunk; }
    const std::vector<glm::mat4>& getPolyline() const { return mPolyline; }
    const std::vector<float>& getDeltas() const { return mDeltas; }
    float getLength() const { return mLength; }
    float getSpacing() const { return mSpacing; }
    const std::vector<float>& getSplineValues() const { return mSplineValues; }
    const std::vector<Lane*>& getLanes() const { return mLanes; }
    unsigned int getLaneCount() const { return mLaneCount; }
    bool isConnector() const { return mIsConnector; }

    // The control points of the last generation as parallel lists: position (with
    // the origin added), unit direction of the curve there, unit up and unit side.
    const std::vector<glm::vec3>& getControlPositions() const { return mControlPositions; }
    const std::vector<glm::vec3>& getControlDirections() const { return mControlDirections; }
    const std::vector<glm::vec3>& getControlUps() const { return mControlUps; }
    const std::vector<glm::vec3>& getControlSides() const { return mControlSides; }

    // Places an entity of the type code on a lane at a polyline sample (value is ignored).
    void addEntity(int sampleIndex, unsigned int lane, float value, unsigned int typeCode);

    // Lane operations.
    // The colour of lane i; 0 (and a warning) for a lane that does not exist.
    unsigned int getColor(unsigned int i) const;
    // Links lanes fromLane, fromLane + 1, ... of this track to lanes toLane,
    // toLane + 1, ... of next, as many as both tracks have.
    // false (and a warning) when next is missing or a lane index lies outside.
    bool setSuccessor(Track* next, int fromLane, int toLane);
    // setSuccessor, then every lane hands its colour down its chain of successors.
    void setSuccessorWithColorOverride(Track* next, int fromLane, int toLane);
    void overrideSuccessorColors();
    // Removes every placement of the entity on the track's lanes.
    void unregisterEntity(Entity* entity);
    // Removes one lane of the colour (never the leftmost) and re-centres the rest;
    // true when no lane is left.
    bool removeLanesWithColor(unsigned int color);
    // Re-shapes a connector so that its ends meet the lanes before and after it;
    // returns the lane count.
    unsigned int updateAsConnector();

private:
    // The origin of the control positions: the end point of the previous chunk's last track.
    glm::vec3 splineOrigin() const;
    // Puts lane i at offset 2i - n + 1 and moves the entities placed on the lanes along.
    void recenterLanes();
    void warnNoFrames() const;

    float mHelixSize = 0.0f;
    Chunk* mChunk = nullptr;
    std::vector<glm::mat4> mPolyline;
    std::vector<float> mDeltas;
    float mLength = 0.0f;
    unsigned int mPolylineResolution = 256;
    float mSpacing = 1.0f;
    std::vector<float> mSplineValues;
    std::vector<Lane*> mLanes;
    unsigned int mLaneCount = 0;
    bool mIsConnector = false;
    int mType = 0;
    int mLevel = 0;

    std::vector<glm::vec3> mControlPositions;
    std::vector<glm::vec3> mControlDirections;
    std::vector<glm::vec3> mControlUps;
    std::vector<glm::vec3> mControlSides;

    // Every lane the track made, also those removed from mLanes (neighbouring
    // tracks may still link to them); freed with the track.
    std::vector<std::unique_ptr<Lane>> mOwnedLanes;
    mutable bool mWarnedNoFrames = false;
};
