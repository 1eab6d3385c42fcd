// The headless presenter is all inline; this file gives the back-end its place in the build.
#include "engine/present/headless/HeadlessPresenter.h"
