#pragma once
// The exercise window's and the exercise history window's templates, the history's context menu
// and the exercise window's icons; called by RegisterProgramResources.

void RegisterExerciseResources();
