precision highp float;

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// Per instance: the model matrix in four columns and the tint.
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec2 u_texScale;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
out vec4 v_shadowPos;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    v_worldPos = world.xyz;
    v_normal = normalize(normalMatrix * a_normal);
    v_uv = a_uv * u_texScale;
    v_tint = a_tint;
    v_shadowPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
