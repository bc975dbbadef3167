// The GLSL sources SceneRenderer builds its programs from (the dialect's preamble goes first): the
// lit, fogged scene surfaces (a PATTERN define picks the pattern a program draws; with AT_VERTEX 1
// the vertex stage hands on what is the same across a face and feeds kPlainFragment or
// kPatternFragment instead of kSceneFragment), blob shadows, the sky and particle billboards.
#pragma once

namespace platform {

class SceneShaders {
  public:
    static const char* const kSceneVertex;
    static const char* const kSceneFragment;
    static const char* const kPlainFragment;
    static const char* const kPatternFragment;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
};

}  // namespace platform
