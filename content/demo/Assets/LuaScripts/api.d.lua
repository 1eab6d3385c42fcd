---@meta
-- The script API of the Lumenkite host, for a Lua language server (completion and checks).
-- Not loaded by the game. docs/scripting.md explains the naming, callbacks, errors and
-- coroutines.

------------------------------------------------------------------------------------------------
-- Value types
------------------------------------------------------------------------------------------------

---@class lk.Vector2
---@field x number
---@field y number
---@field magnitude number
---@field sqrMagnitude number
---@field normalized lk.Vector2
---@operator add(lk.Vector2): lk.Vector2
---@operator sub(lk.Vector2): lk.Vector2
---@operator mul(number): lk.Vector2
---@operator div(number): lk.Vector2
---@operator unm: lk.Vector2
---@class lk.Vector2Static
---@field zero lk.Vector2
---@field one lk.Vector2
---@field up lk.Vector2
---@field right lk.Vector2
local Vector2 = {}
---@param x? number
---@param y? number
---@return lk.Vector2
function Vector2.new(x, y) end
---@return number
function Vector2.Distance(a, b) end
---@return number
function Vector2.Dot(a, b) end
---@param t number clamped to 0..1
---@return lk.Vector2
function Vector2.Lerp(a, b, t) end
---@return lk.Vector2
function Vector2.MoveTowards(current, target, maxDelta) end

---@class lk.Vector3
---@field x number
---@field y number
---@field z number
---@field magnitude number
---@field sqrMagnitude number
---@field normalized lk.Vector3
---@operator add(lk.Vector3): lk.Vector3
---@operator sub(lk.Vector3): lk.Vector3
---@operator mul(number): lk.Vector3
---@operator div(number): lk.Vector3
---@operator unm: lk.Vector3
---@class lk.Vector3Static
---@field zero lk.Vector3
---@field one lk.Vector3
---@field up lk.Vector3
---@field down lk.Vector3
---@field left lk.Vector3
---@field right lk.Vector3
---@field forward lk.Vector3
---@field back lk.Vector3
local Vector3 = {}
---@param x? number
---@param y? number
---@param z? number
---@return lk.Vector3
function Vector3.new(x, y, z) end
---@param a lk.Vector3
---@param b lk.Vector3
---@return number
function Vector3.Distance(a, b) end
---@return number
function Vector3.Dot(a, b) end
---@return lk.Vector3
function Vector3.Cross(a, b) end
---@return lk.Vector3
function Vector3.Scale(a, b) end
---@param t number clamped to 0..1
---@return lk.Vector3
function Vector3.Lerp(a, b, t) end
---@return lk.Vector3
function Vector3.LerpUnclamped(a, b, t) end
---@return lk.Vector3
function Vector3.MoveTowards(current, target, maxDelta) end
---@return lk.Vector3
function Vector3.Normalize(v) end
---@return number degrees
function Vector3.Angle(a, b) end

---@class lk.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field eulerAngles lk.Vector3 degrees
---@operator mul(lk.Quaternion): lk.Quaternion
---@operator mul(lk.Vector3): lk.Vector3
local Quaternion = {}
---@type lk.Quaternion
Quaternion.identity = nil
---@return lk.Quaternion
function Quaternion.new(x, y, z, w) end
---@param x number degrees
---@param y number degrees
---@param z number degrees
---@return lk.Quaternion
function Quaternion.Euler(x, y, z) end
---@param degrees number
---@param axis lk.Vector3
---@return lk.Quaternion
function Quaternion.AngleAxis(degrees, axis) end
---@return lk.Quaternion
function Quaternion.Inverse(q) end

---@class lk.Color
---@field r number 0..1
---@field g number
---@field b number
---@field a number
local Color = {}
---@type lk.Color
Color.white, Color.black, Color.clear, Color.yellow, Color.red, Color.green, Color.blue, Color.gray = nil
---@param a? number default 1
---@return lk.Color
function Color.new(r, g, b, a) end
---@return lk.Color
function Color.Lerp(a, b, t) end

---@class lk.Rect
---@field x number
---@field y number
---@field width number
---@field height number

---@class lk.Mathf
---@field PI number
---@field Infinity number
---@field Deg2Rad number
---@field Rad2Deg number
---@field Epsilon number
local Mathf = {}
---@return number
function Mathf.Abs(v) end
function Mathf.Sign(v) end
function Mathf.Min(a, b) end
function Mathf.Max(a, b) end
function Mathf.Clamp(v, min, max) end
function Mathf.Clamp01(v) end
function Mathf.Lerp(a, b, t) end
function Mathf.LerpUnclamped(a, b, t) end
function Mathf.InverseLerp(a, b, v) end
function Mathf.MoveTowards(current, target, maxDelta) end
function Mathf.SmoothStep(from, to, t) end
function Mathf.Repeat(t, length) end
function Mathf.PingPong(t, length) end
---@return boolean
function Mathf.Approximately(a, b) end
function Mathf.Sqrt(v) end
function Mathf.Pow(v, p) end
function Mathf.Exp(v) end
function Mathf.Log(v) end
function Mathf.Sin(radians) end
function Mathf.Cos(radians) end
function Mathf.Tan(radians) end
function Mathf.Asin(v) end
function Mathf.Acos(v) end
function Mathf.Atan(v) end
function Mathf.Atan2(y, x) end
function Mathf.Floor(v) end
function Mathf.Ceil(v) end
function Mathf.Round(v) end
---@return integer
function Mathf.FloorToInt(v) end
---@return integer
function Mathf.CeilToInt(v) end
---@return integer
function Mathf.RoundToInt(v) end

------------------------------------------------------------------------------------------------
-- Objects
------------------------------------------------------------------------------------------------

---@class lk.Object
---@field name string
---@field instanceId integer
local Object = {}
---True for nil and for an object the engine has destroyed.
---@param o any
---@return boolean
function Object.IsNull(o) end
---At the end of the frame, or after `delay` seconds.
---@param o lk.Object|nil
---@param delay? number
function Object.Destroy(o, delay) end
---@param o lk.Object|nil
function Object.DestroyImmediate(o) end

---@class lk.SceneObject: lk.Object
---@field transform lk.Transform
---@field uiRect lk.UIRect|nil
---@field activeSelf boolean
---@field activeInHierarchy boolean
---@field parent lk.SceneObject|nil
---@field childCount integer
---@field path string
---@field siblingIndex integer
local SceneObject = {}
---@param name? string
---@return lk.SceneObject
function SceneObject.new(name) end
---The first active object of that name (a path when it contains '/').
---@return lk.SceneObject|nil
function SceneObject.Find(nameOrPath) end
---@param active boolean
function SceneObject:SetActive(active) end
---@param parent lk.SceneObject|nil
---@param worldPositionStays? boolean default true
function SceneObject:SetParent(parent, worldPositionStays) end
---@param index integer from 0
---@return lk.SceneObject|nil
function SceneObject:GetChild(index) end
---@param path string "Panel/Bottom/Btn"
---@return lk.SceneObject|nil
function SceneObject:FindChild(path) end
---@param className string "Image", "Button", "LanguageComponent" …
---@return lk.Component|nil
function SceneObject:GetComponent(className) end
---@return lk.Component[]
function SceneObject:GetComponents(className) end
---@param includeInactive? boolean
---@return lk.Component|nil
function SceneObject:GetComponentInChildren(className, includeInactive) end
---@param includeInactive? boolean
---@return lk.Component[]
function SceneObject:GetComponentsInChildren(className, includeInactive) end
---@return lk.Component|nil
function SceneObject:GetComponentInParent(className) end
---@return lk.Component|nil
function SceneObject:AddComponent(className) end

---@class lk.Component: lk.Object
---@field sceneObject lk.SceneObject
---@field transform lk.Transform
local Component = {}
---@return lk.Component|nil
function Component:GetComponent(className) end

---@class lk.Behaviour: lk.Component
---@field enabled boolean
---@field isActiveAndEnabled boolean

---@class lk.Transform: lk.Component
---@field position lk.Vector3
---@field localPosition lk.Vector3
---@field rotation lk.Quaternion
---@field localRotation lk.Quaternion
---@field localScale lk.Vector3
---@field localEulerAngles lk.Vector3
---@field lossyScale lk.Vector3
---@field parent lk.Transform|nil
---@field childCount integer
local Transform = {}
---@return lk.Transform|nil
function Transform:GetChild(index) end
---@return lk.Transform|nil
function Transform:Find(path) end
---@param parent lk.Transform|nil
---@param worldPositionStays? boolean
function Transform:SetParent(parent, worldPositionStays) end
---@return lk.Vector3
function Transform:TransformPoint(localPoint) end
---@return lk.Vector3
function Transform:InverseTransformPoint(worldPoint) end

---@class lk.UIRect: lk.Transform
---@field anchorMin lk.Vector2
---@field anchorMax lk.Vector2
---@field anchoredPosition lk.Vector2
---@field sizeDelta lk.Vector2
---@field pivot lk.Vector2
---@field rect lk.Rect
local UIRect = {}
---@param axis integer 0 horizontal, 1 vertical
function UIRect:SetSizeWithCurrentAnchors(axis, size) end
---@return lk.Vector3[] bottom-left, top-left, top-right, bottom-right
function UIRect:GetWorldCorners() end

---@class lk.Canvas: lk.Behaviour
---@field renderMode integer lk.RenderMode
---@field worldCamera lk.Camera|nil
---@field planeDistance number
---@field overrideSorting boolean
---@field sortingOrder integer
---@field scaleFactor number
---@field isRootCanvas boolean
---@field rootCanvas lk.Canvas

---@class lk.RenderMode
---@field ScreenSpaceOverlay integer
---@field ScreenSpaceCamera integer
---@field WorldSpace integer

---@class lk.Camera: lk.Behaviour
---@field orthographic boolean
---@field orthographicSize number
---@field fieldOfView number
---@field nearClipPlane number
---@field farClipPlane number
---@field backgroundColor lk.Color
---@field depth number
---@field aspect number
---@field pixelRect lk.Rect
---@field forward lk.Vector3
local Camera = {}
---@type lk.Camera|nil
Camera.main = nil
---@return lk.Vector3
function Camera:WorldToScreenPoint(world) end
---@return lk.Vector3
function Camera:ScreenToWorldPoint(screen) end
---@return lk.Vector3
function Camera:WorldToViewportPoint(world) end
---@return lk.Vector3
function Camera:ViewportToWorldPoint(viewport) end
---@return lk.Vector3
function Camera:ScreenToViewportPoint(screen) end
---@return lk.Vector3
function Camera:ViewportToScreenPoint(viewport) end
---@param screen lk.Vector2
---@return lk.Ray
function Camera:ScreenPointToRay(screen) end
---@param viewport lk.Vector2
---@return lk.Ray
function Camera:ViewportPointToRay(viewport) end

---@class lk.Renderer: lk.Behaviour
---@field sortingLayerName string
---@field sortingOrder integer

---@class lk.LineRenderer: lk.Renderer
---@field startWidth number
---@field endWidth number
---@field startColor lk.Color
---@field endColor lk.Color
---@field useWorldSpace boolean
---@field loop boolean
---@field positionCount integer
local LineRenderer = {}
---@return lk.Vector3
function LineRenderer:GetPosition(index) end
function LineRenderer:SetPosition(index, position) end
---@return lk.Vector3[]
function LineRenderer:GetPositions() end
---@param positions lk.Vector3[]
function LineRenderer:SetPositions(positions) end

---@class lk.Ray
---@field origin lk.Vector3
---@field direction lk.Vector3 unit length
local Ray = {}
---@return lk.Ray
function Ray.new(origin, direction) end
---@return lk.Vector3
function Ray:GetPoint(distance) end

---@class lk.RaycastHit
---@field collider lk.Collider|nil
---@field sceneObject lk.SceneObject|nil
---@field transform lk.Transform|nil
---@field point lk.Vector3
---@field distance number
---@field normal lk.Vector3

---@class lk.Physics
local Physics = {}
---The nearest hit, or nil.
---@param ray lk.Ray
---@param maxDistance? number
---@param layerMask? integer
---@return lk.RaycastHit|nil
function Physics.Raycast(ray, maxDistance, layerMask) end
---Every hit, nearest first.
---@return lk.RaycastHit[]
function Physics.RaycastAll(ray, maxDistance, layerMask) end

---@class lk.Collider: lk.Behaviour
---@field layer integer 0..31

---@class lk.BoxCollider: lk.Collider
---@field center lk.Vector3
---@field size lk.Vector3

---@class lk.Animation: lk.Behaviour
---@field clip string
---@field playAutomatically boolean
---@field clipCount integer
---@field isPlaying boolean
local Animation = {}
---@return boolean
function Animation:IsPlaying(name) end
---@return lk.AnimationState|nil
function Animation:GetState(name) end
---@param name? string the default clip when nil
---@return boolean false for an unknown clip
function Animation:Play(name) end
function Animation:Stop() end
function Animation:Sample() end

---@class lk.AnimationState
---@field name string
---@field length number
---@field time number
---@field speed number
---@field enabled boolean

------------------------------------------------------------------------------------------------
-- Application, time, input, log, preferences
------------------------------------------------------------------------------------------------

---@class lk.Application
---@field platform string "desktop", "android", "ios" or "webgl"
---@field isMobilePlatform boolean
---@field systemLanguage integer
---@field projectName string
---@field userDataFolder string
---@field startLevel integer the level `lumenkite run --level N` asks for; 0 when none was given

---@class lk.Screen
---@field width integer
---@field height integer

---@class lk.Time
---@field deltaTime number
---@field time number
---@field unscaledDeltaTime number
---@field unscaledTime number
---@field realtimeSinceStartup number
---@field frameCount integer
---@field fixedDeltaTime number
---@field timeScale number settable

---@class lk.Touch
---@field fingerId integer
---@field position lk.Vector2
---@field deltaPosition lk.Vector2
---@field phase integer lk.TouchPhase

---@class lk.TouchPhase
---@field Began integer
---@field Moved integer
---@field Stationary integer
---@field Ended integer
---@field Canceled integer

---@class lk.Input
---@field anyKeyDown boolean
---@field inputString string
---@field mousePosition lk.Vector2
---@field mouseDelta lk.Vector2
---@field touchCount integer
local Input = {}
---@param key string "A", "Alpha1", "Space", "Return", "Escape", "F8", "LeftArrow" …
---@return boolean
function Input.GetKey(key) end
---@return boolean
function Input.GetKeyDown(key) end
---@return boolean
function Input.GetKeyUp(key) end
---@param button integer 0 left, 1 right, 2 middle
---@return boolean
function Input.GetMouseButton(button) end
---@return boolean
function Input.GetMouseButtonDown(button) end
---@return boolean
function Input.GetMouseButtonUp(button) end
---@param index integer from 0
---@return lk.Touch
function Input.GetTouch(index) end

---@class lk.Log
local Log = {}
function Log.Info(message) end
function Log.Warning(message) end
function Log.Error(message) end

---@class lk.Prefs
local Prefs = {}
---@return integer
function Prefs.GetInt(key, default) end
---@return number
function Prefs.GetFloat(key, default) end
---@return string
function Prefs.GetString(key, default) end
function Prefs.SetInt(key, value) end
function Prefs.SetFloat(key, value) end
function Prefs.SetString(key, value) end
---@return boolean
function Prefs.HasKey(key) end
function Prefs.DeleteKey(key) end
function Prefs.DeleteAll() end
---Writes now; a failure is an error.
function Prefs.Save() end

------------------------------------------------------------------------------------------------
-- Assets
------------------------------------------------------------------------------------------------

---@class lk.Asset: lk.Object
---@field assetPath string

---@class lk.TextAsset: lk.Asset
---@field text string
---@field bytes string

---@class lk.Sprite: lk.Asset
---@field width integer
---@field height integer
---@field pivot lk.Vector2

---@class lk.SpriteAtlas: lk.Asset
---@field spriteNames string[]
---@field spriteCount integer
local SpriteAtlas = {}
---@return lk.Sprite|nil
function SpriteAtlas:GetSprite(name) end

---@class lk.ObjectTemplate: lk.Asset
local ObjectTemplate = {}
---@return lk.SceneObject
function ObjectTemplate:Instantiate() end

---@class lk.Json
local Json = {}
---JSON text to Lua tables.
---@return any
function Json.Decode(text) end

------------------------------------------------------------------------------------------------
-- UI
------------------------------------------------------------------------------------------------

---A listener list of a UI component.
---@class lk.UIEvent
---@field listenerCount integer
local UIEvent = {}
---@param fn function
function UIEvent:AddListener(fn) end
---@param fn function the function given to AddListener
---@return boolean whether it was there
function UIEvent:RemoveListener(fn) end
function UIEvent:RemoveAllListeners() end

---@class lk.Graphic: lk.Behaviour
---@field color lk.Color
---@field raycastTarget boolean
---@field rectTransform lk.UIRect
---@field canvas lk.Canvas|nil
local Graphic = {}
function Graphic:SetAllDirty() end

---@class lk.MaskableGraphic: lk.Graphic
---@field maskable boolean

---@class lk.Image: lk.MaskableGraphic
---@field sprite lk.Sprite|nil
---@field preserveAspect boolean
local Image = {}
function Image:SetNativeSize() end

---@class lk.TextLabel: lk.MaskableGraphic
---@field text string
---@field fontSize integer
---@field alignment integer
---@field lineSpacing number
---@field preferredSize lk.Vector2

---@class lk.Selectable: lk.Behaviour
---@field interactable boolean
local Selectable = {}
---@return boolean
function Selectable:IsInteractable() end
function Selectable:Select() end

---@class lk.Button: lk.Selectable
---@field onClick lk.UIEvent listeners take no argument

---@class lk.Toggle: lk.Selectable
---@field isOn boolean
---@field onValueChanged lk.UIEvent listeners take the new state
local Toggle = {}
function Toggle:SetIsOnWithoutNotify(on) end

---@class lk.InputField: lk.Selectable
---@field text string
---@field readOnly boolean
---@field characterLimit integer
---@field isFocused boolean
---@field onValueChanged lk.UIEvent listeners take the text
---@field onEndEdit lk.UIEvent listeners take the text
local InputField = {}
function InputField:SetTextWithoutNotify(text) end
function InputField:ActivateInputField() end
function InputField:DeactivateInputField() end

---@class lk.Slider: lk.Selectable
---@field value number
---@field minValue number
---@field maxValue number
---@field wholeNumbers boolean
---@field normalizedValue number
---@field onValueChanged lk.UIEvent listeners take the value
local Slider = {}
function Slider:SetValueWithoutNotify(value) end

---@class lk.Dropdown: lk.Selectable
---@field value integer option index from 0
---@field options string[]
---@field isExpanded boolean
---@field onValueChanged lk.UIEvent listeners take the index
local Dropdown = {}
function Dropdown:SetValueWithoutNotify(index) end
---@param texts string[]
function Dropdown:AddOptions(texts) end
function Dropdown:ClearOptions() end
function Dropdown:RefreshShownValue() end
---@return boolean
function Dropdown:Show() end
function Dropdown:Hide() end

---A copy of a pointer record.
---@class lk.PointerEventData
---@field pointerId integer
---@field button integer
---@field position lk.Vector2
---@field delta lk.Vector2
---@field pressPosition lk.Vector2
---@field clickCount integer
---@field dragging boolean
---@field eligibleForClick boolean
---@field pointerEnter lk.SceneObject|nil
---@field pointerPress lk.SceneObject|nil
---@field pointerDrag lk.SceneObject|nil
---@field pointerCurrentRaycastObject lk.SceneObject|nil
---@field worldPosition lk.Vector3
local PointerEventData = {}
---A fresh record bound to the current event system.
---@return lk.PointerEventData
function PointerEventData.new() end

---@class lk.EventSystem: lk.Behaviour
---@field pixelDragThreshold integer
---@field sendNavigationEvents boolean
---@field currentSelectedObject lk.SceneObject|nil
local EventSystem = {}
---@type lk.EventSystem|nil
EventSystem.current = nil
function EventSystem:SetSelectedObject(object) end
---@param pointerId? integer -1 the mouse
---@return boolean
function EventSystem:IsPointerOverObject(pointerId) end
---@return lk.PointerEventData|nil
function EventSystem:GetPointerData(pointerId) end

---@class lk.EventTriggerType
---@field PointerEnter integer
---@field PointerExit integer
---@field PointerDown integer
---@field PointerUp integer
---@field PointerClick integer
---@field Drag integer
---@field Drop integer
---@field Scroll integer
---@field UpdateSelected integer
---@field Select integer
---@field Deselect integer
---@field Move integer
---@field InitializePotentialDrag integer
---@field BeginDrag integer
---@field EndDrag integer
---@field Submit integer
---@field Cancel integer

---@class lk.EventTrigger: lk.Behaviour
---@field entryCount integer
local EventTrigger = {}
---The object's trigger, added when it has none.
---@param object lk.SceneObject
---@return lk.EventTrigger
function EventTrigger.Get(object) end
---The listeners of one kind (an entry made when missing).
---@param kind integer lk.EventTriggerType
---@return lk.UIEvent
function EventTrigger:GetEvent(kind) end
---@param kind integer lk.EventTriggerType
---@param fn fun(data: lk.PointerEventData|nil)
function EventTrigger:AddListener(kind, fn) end
---@return boolean
function EventTrigger:RemoveListener(kind, fn) end

---@class lk.ExecuteEvents
local ExecuteEvents = {}
---To the handlers of `kind` on exactly `object`; true when one was called.
---@param data? lk.PointerEventData a fresh record when nil
---@return boolean
function ExecuteEvents.Execute(object, kind, data) end
---To the nearest of `object` and its parents that handles `kind`.
---@return lk.SceneObject|nil
function ExecuteEvents.ExecuteHierarchy(object, kind, data) end
---@return boolean
function ExecuteEvents.CanHandle(object, kind) end

------------------------------------------------------------------------------------------------
-- Skeletal animation
------------------------------------------------------------------------------------------------

---@class lk.SkeletonAnimation: lk.Renderer A skeleton drawn in the world
---@field animationName string
---@field loop boolean
---@field timeScale number
---@field skin string
---@field state lk.SkeletonState
local SkeletonAnimation = {}
---@return boolean false for a skin the skeleton lacks
function SkeletonAnimation:SetSkin(name) end

---@class lk.SkeletonUIGraphic: lk.Graphic A skeleton drawn on a canvas
---@field animationName string
---@field loop boolean
---@field timeScale number
---@field skin string
---@field state lk.SkeletonState
local SkeletonUIGraphic = {}
---@return boolean
function SkeletonUIGraphic:SetSkin(name) end

---@class lk.SkeletonState
---@field trackCount integer
---@field defaultMix number settable: seconds of cross-fade for pairs without SetMix
local SkeletonState = {}
---@param track integer
---@param name string
---@param loop boolean
---@return lk.TrackEntry|nil nil for an unknown animation (the track is kept)
function SkeletonState:SetAnimation(track, name, loop) end
---@param delay? number seconds after the previous one starts; 0 or less: after it ends
---@return lk.TrackEntry|nil
function SkeletonState:AddAnimation(track, name, loop, delay) end
function SkeletonState:SetMix(fromName, toName, seconds) end
---@param fn fun(entry: lk.TrackEntry, name: string, intValue: integer, floatValue: number, stringValue: string)|nil
function SkeletonState:OnEvent(fn) end
---@return lk.TrackEntry|nil
function SkeletonState:GetCurrent(track) end
function SkeletonState:ClearTrack(track) end
function SkeletonState:ClearTracks() end

---@class lk.TrackEntry
---@field trackIndex integer
---@field animationName string
---@field duration number
---@field loop boolean
---@field timeScale number
---@field trackTime number
---@field animationTime number
---@field completedLoops integer
---@field isComplete boolean
---@field mixDuration number settable
---@field mixTime number
---@field delay number
local TrackEntry = {}
---@param fn fun(entry: lk.TrackEntry)|nil
function TrackEntry:OnComplete(fn) end
---@param fn fun(entry: lk.TrackEntry, name: string, intValue: integer, floatValue: number, stringValue: string)|nil
function TrackEntry:OnEvent(fn) end

------------------------------------------------------------------------------------------------
-- Tweens
------------------------------------------------------------------------------------------------

---@class lk.Tween A running tween or sequence (settings chain; each returns the tween)
---@field isActive boolean
---@field isPlaying boolean
---@field isComplete boolean
---@field isBackwards boolean
---@field hasStarted boolean
---@field isInSequence boolean
---@field duration number one cycle
---@field fullDuration number every cycle; -1 when endless
---@field loops integer
---@field completedLoops integer
---@field elapsed number seconds into the current cycle
---@field position number seconds into the whole tween
---@field delay number
---@field timeScale number settable
---@field id string
---@field target lk.Object|nil
---@field tweenType integer lk.TweenType
---@field updateType integer lk.UpdateType
local Tween = {}
---@param ease integer|lk.EaseFunction lk.Ease code, or an ease from lk.EaseFactory
---@param overshootOrAmplitude? number
---@param period? number
---@return lk.Tween
function Tween:SetEase(ease, overshootOrAmplitude, period) end
---@param loops integer -1 for ever
---@param loopType? integer lk.LoopType
---@return lk.Tween
function Tween:SetLoops(loops, loopType) end
---@return lk.Tween
function Tween:SetDelay(seconds) end
---@return lk.Tween
function Tween:SetUnscaledTime(on) end
---@param updateType integer lk.UpdateType
---@param unscaled? boolean
---@return lk.Tween
function Tween:SetUpdate(updateType, unscaled) end
---@return lk.Tween
function Tween:SetSnapping(on) end
---@return lk.Tween
function Tween:SetRelative(on) end
---@return lk.Tween
function Tween:From(on) end
---@return lk.Tween
function Tween:SetSpeedBased(on) end
---@return lk.Tween
function Tween:SetAutoKill(on) end
---@return lk.Tween
function Tween:SetTimeScale(scale) end
---@param axes integer lk.AxisConstraint flags
---@return lk.Tween
function Tween:SetOptions(axes) end
---@return lk.Tween
function Tween:SetTarget(object) end
---@param id string|number
---@return lk.Tween
function Tween:SetId(id) end
---@param params lk.TweenParams
---@return lk.Tween
function Tween:SetAs(params) end
---@param lookAt number|lk.Vector3|lk.Transform path tweens: a share ahead, a point or a transform
---@return lk.Tween
function Tween:SetLookAt(lookAt) end
---@return lk.Tween
function Tween:SetClosed(on) end
---@param fn function|nil
---@return lk.Tween
function Tween:OnStart(fn) end
---@return lk.Tween
function Tween:OnPlay(fn) end
---@return lk.Tween
function Tween:OnPause(fn) end
---@return lk.Tween
function Tween:OnRewind(fn) end
---@return lk.Tween
function Tween:OnUpdate(fn) end
---@return lk.Tween
function Tween:OnStepComplete(fn) end
---@return lk.Tween
function Tween:OnComplete(fn) end
---@return lk.Tween
function Tween:OnKill(fn) end
---@param complete? boolean
function Tween:Kill(complete) end
function Tween:Complete() end
function Tween:Pause() end
function Tween:Play() end
function Tween:TogglePause() end
function Tween:PlayForward() end
function Tween:PlayBackwards() end
function Tween:Flip() end
function Tween:Restart(includeDelay) end
function Tween:Rewind(includeDelay) end
function Tween:Goto(seconds, andPlay) end
---@return lk.Wait coroutine.yield(tween:WaitForCompletion())
function Tween:WaitForCompletion() end
---@return lk.Tween
function Tween:Append(tween) end
---@return lk.Tween
function Tween:Prepend(tween) end
---@return lk.Tween
function Tween:Insert(atSeconds, tween) end
---@return lk.Tween
function Tween:Join(tween) end
---@return lk.Tween
function Tween:AppendInterval(seconds) end
---@return lk.Tween
function Tween:PrependInterval(seconds) end
---@return lk.Tween
function Tween:AppendCallback(fn) end
---@return lk.Tween
function Tween:PrependCallback(fn) end
---@return lk.Tween
function Tween:InsertCallback(atSeconds, fn) end
---@param target lk.Transform
---@param endValue lk.Vector3
---@param duration number
---@return lk.Tween
function Tween.Position(target, endValue, duration) end
---@return lk.Tween
function Tween.PositionX(target, endValue, duration) end
---@return lk.Tween
function Tween.PositionY(target, endValue, duration) end
---@return lk.Tween
function Tween.PositionZ(target, endValue, duration) end
---@return lk.Tween
function Tween.LocalPosition(target, endValue, duration) end
---@return lk.Tween
function Tween.LocalScale(target, endValue, duration) end
---@param rotateMode? integer lk.RotateMode
---@return lk.Tween
function Tween.Rotation(target, endEuler, duration, rotateMode) end
---@return lk.Tween
function Tween.LocalRotation(target, endEuler, duration, rotateMode) end
---@return lk.Tween
function Tween.PunchPosition(target, punch, duration, vibrato, elasticity) end
---@return lk.Tween
function Tween.PunchScale(target, punch, duration, vibrato, elasticity) end
---@return lk.Tween
function Tween.PunchRotation(target, punch, duration, vibrato, elasticity) end
---@param strength number|lk.Vector3
---@return lk.Tween
function Tween.ShakePosition(target, duration, strength, vibrato, randomness, snapping, fadeOut) end
---@return lk.Tween
function Tween.ShakeRotation(target, duration, strength, vibrato, randomness, fadeOut) end
---@return lk.Tween
function Tween.ShakeScale(target, duration, strength, vibrato, randomness, fadeOut) end
---@param waypoints lk.Vector3[]
---@param pathType? integer lk.PathType
---@param pathMode? integer lk.PathMode
---@return lk.Tween
function Tween.Path(target, waypoints, duration, pathType, pathMode) end
---@return lk.Tween
function Tween.LocalPath(target, waypoints, duration, pathType, pathMode) end
---@param target lk.UIRect
---@return lk.Tween
function Tween.AnchorPosition(target, endValue, duration) end
---@return lk.Tween
function Tween.SizeDelta(target, endValue, duration) end
---@param target lk.Graphic
---@return lk.Tween
function Tween.Color(target, endColor, duration) end
---@return lk.Tween
function Tween.Fade(target, endAlpha, duration) end
---@param target lk.TextLabel
---@param scrambleMode? integer lk.ScrambleMode
---@param scrambleChars? string for lk.ScrambleMode.Custom
---@return lk.Tween
function Tween.Text(target, endText, duration, scrambleMode, scrambleChars) end
---@param target lk.Camera
---@return lk.Tween
function Tween.OrthoSize(target, endValue, duration) end
---@return lk.Tween
function Tween.BackgroundColor(target, endColor, duration) end
---@param target lk.LineRenderer
---@return lk.Tween
function Tween.LineColors(target, endStartColor, endEndColor, duration) end
---@param target lk.Graphic|lk.Renderer
---@return lk.Tween
function Tween.MaterialFloat(target, name, endValue, duration) end
---@return lk.Tween
function Tween.MaterialColor(target, name, endColor, duration) end
---@param endValue number|lk.Vector2|lk.Vector3|lk.Color|lk.Rect
---@return lk.Tween
function Tween.To(getter, setter, endValue, duration) end
---@return lk.Tween
function Tween.ToInt(getter, setter, endValue, duration) end
---@return lk.Tween
function Tween.ToText(getter, setter, endText, duration, scrambleMode, scrambleChars) end
---@param onValue fun(value: number)
---@return lk.Tween
function Tween.Float(from, to, duration, onValue) end
---@return lk.Tween
function Tween.DelayedCall(delay, fn, unscaled) end
---@param ease integer|lk.EaseFunction
---@return number
function Tween.EasedValue(from, to, share, ease) end

---@class lk.Sequence
local Sequence = {}
---@return lk.Tween an empty sequence (lk.Tween with Append, Join, Insert …)
function Sequence.new() end

---@class lk.TweenParams Settings to give many tweens (tween:SetAs(params))
local TweenParams = {}
---@return lk.TweenParams
function TweenParams.new() end
function TweenParams:SetEase(ease, overshootOrAmplitude, period) end
function TweenParams:SetLoops(loops, loopType) end
function TweenParams:SetDelay(seconds) end
function TweenParams:SetUpdate(updateType, unscaled) end
function TweenParams:SetRelative(on) end
function TweenParams:SetSnapping(on) end
function TweenParams:SetSpeedBased(on) end
function TweenParams:SetAutoKill(on) end
function TweenParams:SetTimeScale(scale) end
function TweenParams:SetId(id) end
function TweenParams:OnStart(fn) end
function TweenParams:OnPlay(fn) end
function TweenParams:OnUpdate(fn) end
function TweenParams:OnStepComplete(fn) end
function TweenParams:OnComplete(fn) end
function TweenParams:OnKill(fn) end

---@class lk.EaseFunction A custom ease
local EaseFunction = {}
---@return number
function EaseFunction:Evaluate(time, duration) end

---@class lk.EaseFactory
local EaseFactory = {}
---@param keys table[] {time, value, inTangent, outTangent} each
---@return lk.EaseFunction
function EaseFactory.FromCurve(keys) end
---@return lk.EaseFunction
function EaseFactory.WithParameters(ease, overshootOrAmplitude, period) end
---@return lk.EaseFunction
function EaseFactory.StopMotion(framesPerSecond, ease) end

---@class lk.Tweens The library of every tween
---@field activeCount integer
---@field playingCount integer
---@field timeScale number settable
---@field defaultEase integer settable
---@field defaultAutoPlay integer lk.AutoPlay, settable
---@field defaultAutoKill boolean settable
---@field defaultLoopType integer lk.LoopType, settable
---@field defaultUpdateType integer lk.UpdateType, settable
---@field defaultUnscaledTime boolean settable
---@field logBehaviour integer lk.LogBehaviour, settable
local Tweens = {}
function Tweens.KillAll(complete) end
---@return integer the number killed
function Tweens.KillTarget(object, complete) end
---@param idOrTarget? string|number|lk.Object nil: every tween
---@return integer
function Tweens.Kill(idOrTarget, complete) end
---@return integer
function Tweens.Play(idOrTarget) end
---@return integer
function Tweens.Pause(idOrTarget) end
---@return integer
function Tweens.TogglePause(idOrTarget) end
---@return integer
function Tweens.Restart(idOrTarget) end
---@return integer
function Tweens.Rewind(idOrTarget) end
---@return integer
function Tweens.Complete(idOrTarget) end
---@return integer
function Tweens.PlayForward(idOrTarget) end
---@return integer
function Tweens.PlayBackwards(idOrTarget) end
---@return integer
function Tweens.Flip(idOrTarget) end
---@return integer
function Tweens.Goto(id, seconds, andPlay) end
---@return lk.Tween[]
function Tweens.PlayingTweens() end
---@return lk.Tween[]
function Tweens.TweensById(id) end
---@return lk.Tween[]
function Tweens.TweensOfTarget(object) end
function Tweens.ManualUpdate(seconds, unscaledSeconds) end
function Tweens.SetRandomSeed(seed) end
---@return number
function Tweens.Evaluate(ease, time, duration) end

---@class lk.AutoPlay
---@field None integer
---@field AutoPlaySequences integer
---@field AutoPlayTweeners integer
---@field All integer

---@class lk.AxisConstraint
---@field None integer 0
---@field X integer 2
---@field Y integer 4
---@field Z integer 8
---@field W integer 16

---@class lk.LogBehaviour
---@field Default integer
---@field Verbose integer
---@field ErrorsOnly integer

---@class lk.PathMode
---@field Ignore integer
---@field Full3D integer
---@field TopDown2D integer
---@field Sidescroller2D integer

---@class lk.PathType
---@field Linear integer
---@field CatmullRom integer

---@class lk.ScrambleMode
---@field None integer
---@field All integer
---@field Uppercase integer
---@field Lowercase integer
---@field Numerals integer
---@field Custom integer

---@class lk.TweenType
---@field Tweener integer
---@field Sequence integer
---@field Callback integer

---@class lk.UpdateType
---@field Normal integer
---@field Late integer
---@field Fixed integer
---@field Manual integer

---@class lk.Ease
---@field Unset integer 0
---@field Linear integer 1
---@field InSine integer 2
---@field OutSine integer 3
---@field InOutSine integer 4
---@field InQuad integer 5
---@field OutQuad integer 6
---@field InOutQuad integer 7
---@field InCubic integer 8
---@field OutCubic integer 9
---@field InOutCubic integer 10
---@field InQuart integer 11
---@field OutQuart integer 12
---@field InOutQuart integer 13
---@field InQuint integer 14
---@field OutQuint integer 15
---@field InOutQuint integer 16
---@field InExpo integer 17
---@field OutExpo integer 18
---@field InOutExpo integer 19
---@field InCirc integer 20
---@field OutCirc integer 21
---@field InOutCirc integer 22
---@field InElastic integer 23
---@field OutElastic integer 24
---@field InOutElastic integer 25
---@field InBack integer 26
---@field OutBack integer 27
---@field InOutBack integer 28
---@field InBounce integer 29
---@field OutBounce integer 30
---@field InOutBounce integer 31
---@field Flash integer 32
---@field InFlash integer 33
---@field OutFlash integer 34
---@field InOutFlash integer 35

---@class lk.LoopType
---@field Restart integer
---@field Yoyo integer
---@field Incremental integer

---@class lk.RotateMode
---@field Shortest integer
---@field Beyond360 integer

---@class lk.Wait

------------------------------------------------------------------------------------------------
-- The engine table
------------------------------------------------------------------------------------------------

---@class lk
---@field Object lk.Object
---@field SceneObject lk.SceneObject
---@field Component lk.Component
---@field Behaviour lk.Behaviour
---@field Transform lk.Transform
---@field UIRect lk.UIRect
---@field Canvas lk.Canvas
---@field RenderMode lk.RenderMode
---@field Camera lk.Camera
---@field Renderer lk.Renderer
---@field LineRenderer lk.LineRenderer
---@field Ray lk.Ray
---@field RaycastHit lk.RaycastHit
---@field Physics lk.Physics
---@field Collider lk.Collider
---@field BoxCollider lk.BoxCollider
---@field Animation lk.Animation
---@field AnimationState lk.AnimationState
---@field Application lk.Application
---@field Screen lk.Screen
---@field Time lk.Time
---@field Input lk.Input
---@field Touch lk.Touch
---@field TouchPhase lk.TouchPhase
---@field Log lk.Log
---@field Prefs lk.Prefs
---@field Asset lk.Asset
---@field TextAsset lk.TextAsset
---@field Sprite lk.Sprite
---@field SpriteAtlas lk.SpriteAtlas
---@field ObjectTemplate lk.ObjectTemplate
---@field Json lk.Json
---@field Vector2 lk.Vector2Static|lk.Vector2
---@field Vector3 lk.Vector3Static|lk.Vector3
---@field Quaternion lk.Quaternion
---@field Color lk.Color
---@field Rect lk.Rect
---@field Mathf lk.Mathf
---@field UIEvent lk.UIEvent
---@field Graphic lk.Graphic
---@field MaskableGraphic lk.MaskableGraphic
---@field Image lk.Image
---@field TextLabel lk.TextLabel
---@field Selectable lk.Selectable
---@field Button lk.Button
---@field Toggle lk.Toggle
---@field InputField lk.InputField
---@field Slider lk.Slider
---@field Dropdown lk.Dropdown
---@field PointerEventData lk.PointerEventData
---@field EventSystem lk.EventSystem
---@field EventTriggerType lk.EventTriggerType
---@field EventTrigger lk.EventTrigger
---@field ExecuteEvents lk.ExecuteEvents
---@field SkeletonAnimation lk.SkeletonAnimation
---@field SkeletonUIGraphic lk.SkeletonUIGraphic
---@field SkeletonState lk.SkeletonState
---@field TrackEntry lk.TrackEntry
---@field Tween lk.Tween
---@field Tweens lk.Tweens
---@field Ease lk.Ease
---@field LoopType lk.LoopType
---@field RotateMode lk.RotateMode
---@field Sequence lk.Sequence
---@field TweenParams lk.TweenParams
---@field EaseFunction lk.EaseFunction
---@field EaseFactory lk.EaseFactory
---@field AutoPlay lk.AutoPlay
---@field AxisConstraint lk.AxisConstraint
---@field LogBehaviour lk.LogBehaviour
---@field PathMode lk.PathMode
---@field PathType lk.PathType
---@field ScrambleMode lk.ScrambleMode
---@field TweenType lk.TweenType
---@field UpdateType lk.UpdateType
---@field Wait lk.Wait
lk = {}

---Runs `fn` as a coroutine now up to its first yield, then from the frame loop. Yield nil (next
---frame), a number of seconds, or lk.WaitForSeconds / lk.WaitForFrames / lk.WaitUntil.
---@param fn function
---@param owner? lk.Behaviour stops the coroutine when the owner's object is deactivated (itself or
---a parent) or the owner is destroyed; disabling the owner (`enabled = false`) does not stop it
---@return integer handle
function lk.StartCoroutine(fn, owner) end
function lk.StopCoroutine(handle) end
---@return boolean
function lk.IsCoroutineRunning(handle) end
---@param seconds number game time
---@return lk.Wait
function lk.WaitForSeconds(seconds) end
---@param frames integer
---@return lk.Wait
function lk.WaitForFrames(frames) end
---@param condition fun(): boolean asked every frame
---@return lk.Wait
function lk.WaitUntil(condition) end

------------------------------------------------------------------------------------------------
-- The system's types
------------------------------------------------------------------------------------------------

---@class LuaMgr
---@field IsInited boolean
LuaMgr = {}
---@return LuaMgr
function LuaMgr.Instance() end
---@param assetPath string
---@return lk.SceneObject|nil
function LuaMgr.Instantiate(assetPath) end
---@param callBack fun(instance: lk.SceneObject|nil)
function LuaMgr.InstantiateAsyn(assetPath, callBack) end
---@param assetType "txt"|"GameObject"|"Sprite"|"SpriteAtlas"
---@return lk.Asset|nil
function LuaMgr.LoadAsset(assetType, assetPath) end
---@param assetType "txt"|"GameObject"
---@param callBack fun(asset: lk.Asset|nil)
function LuaMgr.LoadAssetAsyn(assetType, assetPath, callBack) end
---@param obj lk.SceneObject
function LuaMgr.DestoryInstance(obj) end
---@param callBack fun(args: any[]|nil) an error in it ends the publication and is raised in
---the publisher (MsgNotify's caller)
function LuaMgr.MsgRegist(evt, evtType, callBack) end
---@param callBack function the same function given to MsgRegist
function LuaMgr.MsgUnRegist(evt, evtType, callBack) end
---Calls every handler of the pair in order; the first handler that fails ends the publication,
---and its error is raised here (catch it with pcall).
---@param param? any[]
function LuaMgr.MsgNotify(evt, evtType, param) end
---@return boolean
function LuaMgr.IsNull(o) end
---@return boolean
function LuaMgr.IsEditor() end
---@param target lk.Transform
---@param ease integer lk.Ease
---@param callBack? function
function LuaMgr.TweenPositionX(target, endValue, duration, ease, callBack) end
---@param target lk.Transform
---@param endValue lk.Vector3
---@param ease integer lk.Ease
---@param callBack? function never called when isLoop
---@param isLoop boolean
function LuaMgr.TweenPosition(target, endValue, duration, ease, callBack, isLoop) end
function LuaMgr.SetTimeScale(scale) end
---@param animation lk.Animation
function LuaMgr.ResetAnimation(animation, name) end
---@param s lk.Transform
---@return lk.Canvas[]
function LuaMgr.GetComponentsInChildren(s) end
---@param event_dic? table<string, boolean|number|string|table> a table value is sent as a JSON
---array (keys 1..n) or object (string keys; {} is an empty object)
function LuaMgr.TrackEvent(key, event_dic) end
---@param eType "pointClick"|"beginDrag"|"drag"|"dragEnd"
function LuaMgr.ExecuteFunction(obj, eType) end
---@return integer a system-language value
function LuaMgr.GetCurrentLanguage() end
---@param dropdown lk.Dropdown
---@param callBack fun(dropdown: lk.Dropdown)
function LuaMgr.DropdownValueChanged(dropdown, callBack) end
---@return any
function LuaMgr:GetTableRecordByKey(fileName, id, key) end
---The asset paths below `folder` ("Assets/…/") the resource back-end can load, sorted.
---@return string[]
function LuaMgr.ListAssets(folder) end

---Addressable content update (docs/addressable-assets.md). The check's code is 0 (none) on success,
---else the step that failed: 1 initialisation, 2 catalog check, 3 catalog update, 4 download size.
---@class AssetUpdater
AssetUpdater = {}
---@param callback fun(code: integer, bytes: integer)
function AssetUpdater.CheckUpdate(callback) end
---Does nothing (no callback) without a check that found bytes to download.
---@param callback fun(progress: number)
function AssetUpdater.DownloadUpdate(callback) end

---@class CommonTools
CommonTools = {}
---@param level integer
---@return string
function CommonTools.LevelFolder(level) end

---@class GameObjectIndex: lk.Behaviour
---@field mIndexDic table<string, lk.SceneObject> a copy; assigning a table replaces the index
---@field mIndexList lk.Transform[]|nil nil: no list at all (BuildIndex keeps "(Clone)" in the name)
GameObjectIndex = {}
function GameObjectIndex:Awake() end
function GameObjectIndex:BuildIndex() end
---@return lk.SceneObject|nil
function GameObjectIndex:Find(childpath) end

---@class LanguageComponent: lk.Component
---@field mLanguageKey string
LanguageComponent = {}
function LanguageComponent:Awake() end
function LanguageComponent:Init() end
---@param args? any[]
function LanguageComponent:SetLanguageKey(key, args) end
function LanguageComponent:ResetLanguage() end

---Shakes its object's local position and puts it back (docs/components.md).
---@class ScreenShake: lk.Behaviour
---@field duration number seconds
---@field strength number local units
ScreenShake = {}
---With the component's fields, or the values given (the fields keep theirs).
---@param duration? number
---@param strength? number
function ScreenShake:ShakePosition(duration, strength) end

---A darkening graphic with a rectangular hole around its target (tutorials).
---@class OutMask: lk.MaskableGraphic
---@field CanPierce boolean touches inside the target go through to what lies beneath
OutMask = {}
---@param target lk.UIRect|nil nil: no hole
function OutMask:SetTarget(target) end

---Feeds the circular hole of its object's image material (shader "UI/CircleHole").
---@class Guide_Circle: lk.Behaviour
Guide_Circle = {}
---@param target lk.UIRect|nil
function Guide_Circle:SetTarget(target) end
function Guide_Circle:RefreshView() end

---The view manager with controllers written in Lua (docs/scripting.md).
---@class UIMgr
UIMgr = {}
---Views go under `root` (nil: the top of the scene); every view open so far is closed.
---@param root lk.SceneObject|nil
function UIMgr.Init(root) end
---@param id string the view's id
---@param templatePath string an object template whose root carries a UIView
---@param hideOther? boolean move the views below off-screen while this one is open
---@param onInit? fun(view: lk.SceneObject) once, when the instance arrives
---@param onOpen? fun(view: lk.SceneObject, param: any) every time it is shown
---@param onClose? fun(view: lk.SceneObject) when it is closed but kept
function UIMgr.Config(id, templatePath, hideOther, onInit, onOpen, onClose) end
---@param param? any
---@param async? boolean
function UIMgr.OpenView(id, param, async) end
---@param destroy? boolean
function UIMgr.CloseView(id, destroy) end
---@return boolean
function UIMgr.CheckViewExit(id) end
---@return lk.SceneObject|nil
function UIMgr.GetViewObj(id) end
function UIMgr.CloseAllView() end

---The script's globals the host calls.
---@type fun()|nil
Update = nil
---@type fun()|nil
LateUpdate = nil
---@type fun()|nil
FixedUpdate = nil
---@type fun(pause: boolean)|nil
OnApplicationPause = nil
---@type fun(fileName: string, id: string, key: string): any
GetTableRecordByKey = nil
