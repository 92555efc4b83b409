precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
in vec4 v_shadowPos;

uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_unlit;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
// Lights: xyz is the direction toward the light (w = 0) or its position (w = 1).
uniform int u_lightCount;
uniform vec4 u_lightPos[8];
uniform vec4 u_lightColor[8];  // rgb already times intensity; a: range of a point light
// Shadows from light 0: x strength (0 off), y texel size, z depth bias.
uniform vec3 u_shadow;
// Fog: x mode (0 none, 1 linear, 2 exponential, 3 exponential squared), y density,
// z start, w end.
uniform vec4 u_fog;
uniform vec3 u_fogColor;

out vec4 o_color;

float ShadowLight() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = p.z - u_shadow.z;
    float t = u_shadow.y;
    float lit = 0.0;
    lit += texture(u_shadowMap, vec3(p.xy + vec2(-t, -t), d));
    lit += texture(u_shadowMap, vec3(p.xy + vec2(t, -t), d));
    lit += texture(u_shadowMap, vec3(p.xy + vec2(-t, t), d));
    lit += texture(u_shadowMap, vec3(p.xy + vec2(t, t), d));
    return mix(1.0, lit * 0.25, u_shadow.x);
}

float FogFactor(float dist) {
    int mode = int(u_fog.x + 0.5);
    if (mode == 1) return clamp((u_fog.w - dist) / max(u_fog.w - u_fog.z, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-u_fog.y * dist);
    if (mode == 3) {
        float k = u_fog.y * dist;
        return exp(-k * k);
    }
    return 1.0;
}

void main() {
    vec4 base = texture(u_texture, v_uv) * u_color * v_tint;
    vec3 rgb = base.rgb;
    if (u_unlit == 0) {
        vec3 n = normalize(v_normal);
        // A little more ambient from above than from below keeps shapes readable.
        vec3 light = u_ambient * (0.8 + 0.2 * n.y);
        for (int i = 0; i < 8; ++i) {
            if (i >= u_lightCount) break;
            vec3 l;
            float atten = 1.0;
            if (u_lightPos[i].w > 0.5) {
                vec3 toLight = u_lightPos[i].xyz - v_worldPos;
                float dist = length(toLight);
                l = toLight / max(dist, 1e-4);
                float f = clamp(1.0 - dist / max(u_lightColor[i].a, 1e-4), 0.0, 1.0);
                atten = f * f;
            } else {
                l = u_lightPos[i].xyz;
            }
            float diffuse = max(dot(n, l), 0.0) * atten;
            if (i == 0 && u_shadow.x > 0.0) diffuse *= ShadowLight();
            light += u_lightColor[i].rgb * diffuse;
        }
        rgb *= light;
    }
    rgb += u_emission;
    float fog = FogFactor(distance(v_worldPos, u_cameraPos));
    o_color = vec4(mix(u_fogColor, rgb, fog), base.a);
}
