// The camera waypoints of the town tours: ten tours of ten records, each an
// eye in the town's world coordinates, a view direction (any length) and the
// move's duration. Records 8 and 9 of every tour are zero and unused.
#pragma once

const int kTourCount = 10;
const int kTourWaypointsPerTour = 10;

struct STourWaypoint
{
    float eye[3];
    float direction[3];
    float milliseconds;
};

// NULL outside the table.
const STourWaypoint* GetTourWaypoint(int tour, int record);
