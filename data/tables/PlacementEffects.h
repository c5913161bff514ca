// The fixed table that turns the object number of an effect placement of a
// scene environment file into an effect-table id. It is compiled in from the
// static model tables (data/tables/static_model_tables.json, "placement_effects").
#pragma once

const int kPlacementEffectCount = 291;
// The effect-table id that means "no effect".
const int kPlacementNoEffect = 1148;

// The effect id of an object number; kPlacementNoEffect beyond the table.
int GetPlacementEffectId(int objectNumber);
